// PathIndex, the duplicate test's set of paths held by handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/store/huge_pages.h"
#include "platform/store/text_arena.h"

namespace quilo {

// A set of texts held in a TextArena, by handle, answering "is an equal text in it?" in constant
// time. Open addressing with linear probing over one flat array of (hash, handle) slots, at most
// half of them used, keeps a lookup to about one cache miss however large the list grows.
// Equal texts may be added more than once.
class PathIndex {
 public:
  void Add(TextArena::Handle path);
  // Adds every handle of paths: as Add one by one, but the slots' memory is fetched ahead, so
  // indexing a long list does not wait on one cache miss after another.
  void AddAll(const std::vector<TextArena::Handle>& paths);
  // Removes this very handle, not just an equal text.
  void Remove(TextArena::Handle path);
  bool Contains(std::string_view path) const;
  void Clear();

 private:
  struct Slot {
    std::uint64_t hash = 0;
    TextArena::Handle path = nullptr;  // null: never used; kRemoved: free again
  };
  static const TextArena::Handle kRemoved;

  void Rebuild(std::size_t count);
  void Place(std::uint64_t hash, TextArena::Handle path);
  std::size_t Mask() const { return slots_.size() - 1; }

  std::vector<Slot, HugePageAllocator<Slot>> slots_;
  std::size_t live_ = 0;
  std::size_t used_ = 0;  // live and removed slots
};

}  // namespace quilo
