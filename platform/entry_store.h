#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quilo {

// The rows of the playlist view: three byte-string cells each. Column-0 texts are interned in a
// hash table that counts how many rows carry each text, which makes the exact-duplicate test
// constant-time and keeps one copy of a path however many rows repeat it.
class EntryStore {
 public:
  static constexpr int kColumns = 3;

  int Count() const { return static_cast<int>(rows_.size()); }
  // Inserts before pos, clamped to [0, Count()].
  void Insert(int pos, std::string_view path);
  void Remove(int pos);
  void Clear();
  const std::string& Text(int pos, int column) const;
  void SetText(int pos, int column, std::string_view text);
  bool Contains(std::string_view path) const { return paths_.find(path) != paths_.end(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using PathTable = std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>>;

  struct Details {
    std::string time;
    std::string bitRate;
  };
  struct Row {
    const std::string* path;
    std::unique_ptr<Details> details;  // only once the entry has been played
  };

  const std::string* Intern(std::string_view path);
  void Release(const std::string* path);

  PathTable paths_;
  std::vector<Row> rows_;
};

}  // namespace quilo
