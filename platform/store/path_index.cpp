// PathIndex: open addressing over (hash, handle) slots behind a batch and a filter, grown and
// cleaned as rows come and go.
#include "platform/store/path_index.h"

#include <algorithm>
#include <functional>

namespace quilo {
namespace {

std::uint64_t HashOf(std::string_view path) { return std::hash<std::string_view>{}(path); }

const char kRemovedMarker = 0;

// The filter's word and three bits of it for a hash, from a second mix of the hash so that they
// do not follow the slot.
struct FilterBits {
  std::size_t word;
  std::uint64_t bits;
};

FilterBits FilterOf(std::uint64_t hash, std::size_t words) {
  const std::uint64_t mixed = hash * 0x9E3779B97F4A7C15ull;
  return {static_cast<std::size_t>(mixed >> 32) & (words - 1),
          (std::uint64_t{1} << (mixed & 63)) | (std::uint64_t{1} << ((mixed >> 6) & 63)) |
              (std::uint64_t{1} << ((mixed >> 12) & 63))};
}

}  // namespace

const TextArena::Handle PathIndex::kRemoved = &kRemovedMarker;

void PathIndex::Mark(std::uint64_t hash) {
  const FilterBits f = FilterOf(hash, filter_.size());
  filter_[f.word] |= f.bits;
}

bool PathIndex::MayHold(std::uint64_t hash) const {
  const FilterBits f = FilterOf(hash, filter_.size());
  return (filter_[f.word] & f.bits) == f.bits;
}

void PathIndex::Add(TextArena::Handle path) {
  if ((used_ + batched_ + 1) * 2 > slots_.size()) Rebuild(live_ + batched_ + 1);
  const std::uint64_t hash = HashOf(TextArena::View(path));
  Mark(hash);
  batch_[batched_++] = {hash, path};
  if (batched_ == kBatch) PlaceBatch();
}

void PathIndex::PlaceBatch() {
  for (std::size_t i = 0; i < batched_; ++i) {
    __builtin_prefetch(&slots_[batch_[i].hash & Mask()], 1);
  }
  for (std::size_t i = 0; i < batched_; ++i) Place(batch_[i].hash, batch_[i].path);
  batched_ = 0;
}

void PathIndex::AddAll(const std::vector<TextArena::Handle>& paths) {
  const std::size_t count = paths.size();
  if ((used_ + batched_ + count) * 2 > slots_.size()) Rebuild(live_ + batched_ + count);
  // Hashes are worked out kAhead texts before their slots and filter words are written, and
  // both lines are asked for as soon as the hash is known.
  constexpr std::size_t kAhead = 16;
  std::uint64_t hashes[kAhead];
  for (std::size_t i = 0; i < count + kAhead; ++i) {
    if (i >= kAhead) {
      Place(hashes[i % kAhead], paths[i - kAhead]);
      Mark(hashes[i % kAhead]);
    }
    if (i < count) {
      const std::uint64_t hash = HashOf(TextArena::View(paths[i]));
      hashes[i % kAhead] = hash;
      __builtin_prefetch(&slots_[hash & Mask()], 1);
      __builtin_prefetch(&filter_[FilterOf(hash, filter_.size()).word], 1);
    }
  }
}

void PathIndex::Place(std::uint64_t hash, TextArena::Handle path) {
  std::size_t i = hash & Mask();
  while (slots_[i].path && slots_[i].path != kRemoved) i = (i + 1) & Mask();
  if (!slots_[i].path) ++used_;
  slots_[i] = {hash, path};
  ++live_;
}

void PathIndex::Remove(TextArena::Handle path) {
  for (std::size_t i = 0; i < batched_; ++i) {
    if (batch_[i].path == path) {
      batch_[i] = batch_[--batched_];
      return;
    }
  }
  if (slots_.empty()) return;
  for (std::size_t i = HashOf(TextArena::View(path)) & Mask(); slots_[i].path;
       i = (i + 1) & Mask()) {
    if (slots_[i].path == path) {
      slots_[i].path = kRemoved;
      --live_;
      return;
    }
  }
}

bool PathIndex::Contains(std::string_view path) const {
  if (slots_.empty()) return false;
  const std::uint64_t hash = HashOf(path);
  // The filter's bits of a removed text stay: a "maybe" is only ever checked.
  if (!MayHold(hash)) return false;
  for (std::size_t i = 0; i < batched_; ++i) {
    if (batch_[i].hash == hash && TextArena::View(batch_[i].path) == path) return true;
  }
  for (std::size_t i = hash & Mask(); slots_[i].path; i = (i + 1) & Mask()) {
    if (slots_[i].hash == hash && slots_[i].path != kRemoved &&
        TextArena::View(slots_[i].path) == path) {
      return true;
    }
  }
  return false;
}

void PathIndex::Clear() {
  slots_.clear();
  filter_.clear();
  batched_ = live_ = used_ = 0;
}

// Makes room for twice count (and every text held) and drops removed slots, and the filter's
// bits of removed texts with them. The texts themselves are not read again: their hashes are
// kept. With the size doubled, a text's new home slot is its old one or one old size on, so
// both arrays are walked nearly in order.
void PathIndex::Rebuild(std::size_t count) {
  std::vector<Slot, HugePageAllocator<Slot>> old;
  old.swap(slots_);
  std::size_t size = 16;
  while (size < std::max(count, live_ + batched_) * 2) size *= 2;
  slots_.resize(size);
  filter_.assign(size / 16, 0);
  used_ = live_ = 0;
  for (const Slot& slot : old) {
    if (slot.path && slot.path != kRemoved) {
      Place(slot.hash, slot.path);
      Mark(slot.hash);
    }
  }
  for (std::size_t i = 0; i < batched_; ++i) Mark(batch_[i].hash);
}

}  // namespace quilo
