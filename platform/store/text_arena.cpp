// The list's text blocks: records of a length and the bytes, appended.
#include "platform/store/text_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quilo {
namespace {

// A record starts with its length in 4 bytes; a text of 4 GiB or more has this mark there,
// then its length in 8.
constexpr std::uint32_t kLongMark = 0xFFFFFFFF;

constexpr std::size_t kMinBlock = std::size_t{64} << 10;
constexpr std::size_t kMaxBlock = std::size_t{8} << 20;

std::size_t HeaderSize(std::size_t length) { return length < kLongMark ? 4 : 12; }

}  // namespace

TextArena::Handle TextArena::Add(std::string_view text) {
  const std::size_t header = HeaderSize(text.size());
  char* record = Reserve(header + text.size());
  if (header == 4) {
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(record, &length, 4);
  } else {
    const std::uint64_t length = text.size();
    std::memcpy(record, &kLongMark, 4);
    std::memcpy(record + 4, &length, 8);
  }
  if (!text.empty()) std::memcpy(record + header, text.data(), text.size());
  return record;
}

std::string_view TextArena::View(Handle handle) {
  std::uint32_t length;
  std::memcpy(&length, handle, 4);
  if (length != kLongMark) return {handle + 4, length};
  std::uint64_t longLength;
  std::memcpy(&longLength, handle + 4, 8);
  return {handle + 12, static_cast<std::size_t>(longLength)};
}

void TextArena::Adopt(TextArena&& other) {
  for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
  size_ += other.size_;
  other.Clear();
}

void TextArena::Clear() {
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
  size_ = 0;
}

char* TextArena::Reserve(std::size_t bytes) {
  if (bytes > left_) {
    // Blocks grow with the list, so a long list takes few of them. The unused end of the last
    // block is never written: it takes address space rather than memory.
    const std::size_t block = std::max(bytes, std::clamp(size_ / 2, kMinBlock, kMaxBlock));
    blocks_.emplace_back(HugePageAllocator<char>().allocate(block), Release{block});
    free_ = blocks_.back().get();
    left_ = block;
  }
  char* record = free_;
  free_ += bytes;
  left_ -= bytes;
  size_ += bytes;
  return record;
}

}  // namespace quilo
