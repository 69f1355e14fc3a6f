// EntryStore, the rows behind both list views.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/list_control.h"
#include "platform/store/path_index.h"
#include "platform/store/text_arena.h"

namespace quilo {

// The rows of the playlist view: three byte-string cells each. A row is one handle to its path,
// which lives in a text arena with every other path, so a list of any length costs a few
// allocations; the other two cells exist only for rows that have been played. The exact-duplicate
// test on column 0 is served by a hash index of the paths, built the first time it is asked for
// and kept up to date from then on, so filling a list costs no hashing until a test comes.
class EntryStore {
 public:
  static constexpr int kColumns = 3;

  // Rows for the end of a store, filled on any thread, with their own texts and, once prepared,
  // an index that serves the store's duplicate test from then on.
  class Batch final : public EntryBatch {
   public:
    explicit Batch(const EntryStore& list) : list_(list) {}
    void Add(std::string_view text) override { rows_.push_back(paths_.Add(text)); }
    void Prepare() override;
    bool PrepareUnique() override;
    int Count() const override { return static_cast<int>(rows_.size()); }

   private:
    friend class EntryStore;
    // Keeps the rows whose keep is true, copied into a fresh arena when the others took most of
    // this one.
    void Keep(const std::vector<bool>& keep);

    const EntryStore& list_;
    TextArena paths_;
    std::vector<TextArena::Handle> rows_;
    std::size_t discarded_ = 0;  // arena bytes of rows left out
    PathIndex index_;
    bool indexesList_ = false;  // the index holds the list's rows as well as the batch's
  };

  int Count() const { return static_cast<int>(rows_.size()); }
  // Inserts before pos, clamped to [0, Count()].
  void Insert(int pos, std::string_view path);
  void Remove(int pos);
  void Clear();
  // Valid until the store next changes.
  std::string_view Text(int pos, int column) const;
  void SetText(int pos, int column, std::string_view text);
  bool Contains(std::string_view path) const;
  // Appends the rows of a prepared batch made for this store.
  void Append(Batch&& batch);

 private:
  struct Details {
    std::string time;
    std::string bitRate;
  };

  // Notes that a path's bytes are no longer used; once they are most of the arena, the live
  // paths are copied into a new one.
  void Discard(TextArena::Handle path);

  TextArena paths_;
  std::vector<TextArena::Handle> rows_;
  std::vector<std::unique_ptr<Details>> details_;  // empty until a row has details, then per row
  std::size_t discarded_ = 0;                      // arena bytes of removed or replaced paths
  mutable PathIndex index_;
  mutable bool indexed_ = false;
};

}  // namespace quilo
