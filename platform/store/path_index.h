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
//
// A new text goes first into a small batch, and the batch into the slots together, their memory
// fetched at once; a filter of a few bits per slot (a Bloom filter, small enough to stay in the
// cache) answers most lookups of a text that is not there without touching the slots. So adding
// new paths one by one, as a playlist does, does not wait on a cache miss for each.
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
  static constexpr std::size_t kBatch = 32;

  void Rebuild(std::size_t count);
  void Place(std::uint64_t hash, TextArena::Handle path);
  void PlaceBatch();
  void Mark(std::uint64_t hash);
  bool MayHold(std::uint64_t hash) const;
  std::size_t Mask() const { return slots_.size() - 1; }

  std::vector<Slot, HugePageAllocator<Slot>> slots_;
  std::vector<std::uint64_t> filter_;  // one 64-bit word of the filter per 16 slots
  Slot batch_[kBatch];                 // added, not placed yet
  std::size_t batched_ = 0;
  std::size_t live_ = 0;  // in the slots
  std::size_t used_ = 0;  // live and removed slots
};

}  // namespace quilo
