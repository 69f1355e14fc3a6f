// EntryStore, the rows behind both list views.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/path_index.h"

namespace quilo {

// The rows of the playlist view: three byte-string cells each. The exact-duplicate test on
// column 0 is served by a hash index of the rows' paths, built the first time it is asked for
// and kept up to date from then on, so filling a list costs no hashing until a test comes.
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
  bool Contains(std::string_view path) const;

 private:
  struct Details {
    std::string time;
    std::string bitRate;
  };
  struct Row {
    std::unique_ptr<const std::string> path;  // held apart, so index views stay valid
    std::unique_ptr<Details> details;         // only once the entry has been played
  };
  std::vector<Row> rows_;
  mutable PathIndex index_;
  mutable bool indexed_ = false;
};

}  // namespace quilo
