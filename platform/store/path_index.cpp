// PathIndex: open addressing over (hash, handle) slots, grown and cleaned as rows come and go.
#include "platform/store/path_index.h"

#include <algorithm>
#include <functional>

namespace quilo {
namespace {

std::uint64_t HashOf(std::string_view path) { return std::hash<std::string_view>{}(path); }

const char kRemovedMarker = 0;

}  // namespace

const TextArena::Handle PathIndex::kRemoved = &kRemovedMarker;

void PathIndex::Add(TextArena::Handle path) {
  if ((used_ + 1) * 2 > slots_.size()) Rebuild(live_ + 1);
  Place(HashOf(TextArena::View(path)), path);
}

void PathIndex::AddAll(const std::vector<TextArena::Handle>& paths) {
  if ((used_ + paths.size()) * 2 > slots_.size()) Rebuild(live_ + paths.size());
  // Hashes are worked out kAhead texts before their slots are written, and each slot's line
  // is asked for as soon as its hash is known.
  constexpr std::size_t kAhead = 16;
  std::uint64_t hashes[kAhead];
  const std::size_t count = paths.size();
  for (std::size_t i = 0; i < count + kAhead; ++i) {
    if (i >= kAhead) Place(hashes[i % kAhead], paths[i - kAhead]);
    if (i < count) {
      hashes[i % kAhead] = HashOf(TextArena::View(paths[i]));
      __builtin_prefetch(&slots_[hashes[i % kAhead] & Mask()], 1);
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
  live_ = used_ = 0;
}

// Makes room for twice count (and every live text) and drops removed slots. The texts
// themselves are not read again: their hashes are kept. With the size doubled, a text's new home
// slot is its old one or one old size on, so both arrays are walked nearly in order.
void PathIndex::Rebuild(std::size_t count) {
  std::vector<Slot, HugePageAllocator<Slot>> old;
  old.swap(slots_);
  std::size_t size = 16;
  while (size < std::max(count, live_) * 2) size *= 2;
  slots_.resize(size);
  used_ = live_ = 0;
  for (const Slot& slot : old) {
    if (slot.path && slot.path != kRemoved) Place(slot.hash, slot.path);
  }
}

}  // namespace quilo
