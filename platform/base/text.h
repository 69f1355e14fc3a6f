// Byte-string helpers shared by the player and the adapters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quilo {

// The longest prefix of text that fits in max_bytes without splitting a UTF-8 sequence. Bytes
// that are not valid UTF-8 count as characters of their own.
std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes);

// The most of a file name the player keeps for its captions and tooltips.
inline constexpr std::size_t kMaxFileNameBytes = 259;

// The text after the last '/' (all of it when there is none), cut to kMaxFileNameBytes at a
// character boundary.
std::string FileNamePart(std::string_view path);

}  // namespace quilo
