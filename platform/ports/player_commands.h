// PlayerCommands: what each command runs and the states its items show, as the command table
// (res/menu.h) names them.
#pragma once

namespace quilo {

// The player's side of the command table: one handler per command, and the states that decide
// which items are grayed, shown in the pop-ups or checked.
class PlayerCommands {
 public:
  virtual ~PlayerCommands() = default;

  virtual void OnListNew() = 0;
  virtual void OnListOpen() = 0;
  virtual void OnListOpenAdd() = 0;
  virtual void OnListSave() = 0;
  virtual void OnListSaveAs() = 0;
  virtual void OnAddFile() = 0;
  virtual void OnDelete() = 0;
  virtual void OnDeleteAll() = 0;
  virtual void OnPlay() = 0;
  virtual void OnStop() = 0;
  virtual void OnPrev() = 0;
  virtual void OnNext() = 0;
  virtual void OnContinuous() = 0;
  virtual void OnTopMost() = 0;
  virtual void OnSettings() = 0;
  virtual void OnVersion() = 0;
  virtual void OnExit() = 0;

  virtual bool HasListName() const = 0;
  virtual bool HasEntries() const = 0;
  virtual bool HasSelection() const = 0;
  virtual bool HasCurrent() const = 0;
  virtual bool IsContinuous() const = 0;
  virtual bool IsTopMost() const = 0;

  // The entries the tray pop-up's items name, by index.
  virtual int GetSelectedEntry() const = 0;
  virtual int GetPreviousEntry() const = 0;
  virtual int GetNextEntry() const = 0;
};

}  // namespace quilo
