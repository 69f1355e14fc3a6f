// Append-only storage for the list's byte strings, in large blocks, each known by its address.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/store/huge_pages.h"

namespace quilo {

// Every text is copied once into one of a few large blocks, behind its length, so that a list of
// any size costs a handful of allocations and one pointer per text. A handle (the record's
// address) stays valid until Clear, and every Add gives a new one, an empty text included.
class TextArena {
 public:
  using Handle = const char*;

  Handle Add(std::string_view text);
  // Takes every block of other, whose handles stay valid as handles of this arena.
  void Adopt(TextArena&& other);
  static std::string_view View(Handle handle);
  // Bytes taken by the records added since the last Clear.
  std::size_t Size() const { return size_; }
  void Clear();

 private:
  char* Reserve(std::size_t bytes);

  // A block's memory, given back to the allocator it came from with its size.
  struct Release {
    std::size_t size;
    void operator()(char* block) const { HugePageAllocator<char>().deallocate(block, size); }
  };
  std::vector<std::unique_ptr<char[], Release>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
  std::size_t size_ = 0;
};

}  // namespace quilo
