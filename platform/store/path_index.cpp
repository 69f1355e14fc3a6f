// PathIndex: open addressing over (hash, address) slots, grown and cleaned as rows come and go.
#include "platform/store/path_index.h"

#include <functional>

namespace quilo {
namespace {

std::uint64_t HashOf(std::string_view path) { return std::hash<std::string_view>{}(path); }

const std::string kRemovedMarker;

}  // namespace

const std::string* const PathIndex::kRemoved = &kRemovedMarker;

void PathIndex::Add(const std::string& path) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  Place(HashOf(path), &path);
}

void PathIndex::Place(std::uint64_t hash, const std::string* path) {
  std::size_t i = hash & Mask();
  while (slots_[i].path && slots_[i].path != kRemoved) i = (i + 1) & Mask();
  if (!slots_[i].path) ++used_;
  slots_[i] = {hash, path};
  ++live_;
}

void PathIndex::Remove(const std::string& path) {
  if (slots_.empty()) return;
  for (std::size_t i = HashOf(path) & Mask(); slots_[i].path; i = (i + 1) & Mask()) {
    if (slots_[i].path == &path) {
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
    if (slots_[i].hash == hash && slots_[i].path != kRemoved && *slots_[i].path == path)
      return true;
  }
  return false;
}

void PathIndex::Clear() {
  slots_.clear();
  live_ = used_ = 0;
}

// Makes room for twice the live strings at least and drops removed slots. The strings themselves
// are not touched: their hashes are kept.
void PathIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  std::size_t size = 16;
  while (size <= (live_ + 1) * 2) size *= 2;
  slots_.resize(size);
  used_ = live_ = 0;
  for (const Slot& slot : old) {
    if (slot.path && slot.path != kRemoved) Place(slot.hash, slot.path);
  }
}

}  // namespace quilo
