// PathIndex, the duplicate test's set of paths held by address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quilo {

// A set of strings held elsewhere, by address, answering "is an equal string in it?" in constant
// time. Open addressing over one flat array of (hash, address) slots keeps a lookup to about one
// cache miss however large the list grows. Equal strings may be added more than once.
class PathIndex {
 public:
  void Add(const std::string& path);
  // Removes this very string (by address), not just an equal one.
  void Remove(const std::string& path);
  bool Contains(std::string_view path) const;
  void Clear();

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const std::string* path = nullptr;  // null: never used; kRemoved: free again
  };
  static const std::string* const kRemoved;

  void Grow();
  void Place(std::uint64_t hash, const std::string* path);
  std::size_t Mask() const { return slots_.size() - 1; }

  std::vector<Slot> slots_;
  std::size_t live_ = 0;
  std::size_t used_ = 0;  // live and removed slots
};

}  // namespace quilo
