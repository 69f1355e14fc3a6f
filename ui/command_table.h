// What each command of the table (res/menu.h) runs, and the states its items show.
#pragma once

#include <array>
#include <cstddef>

#include "res/ids.h"
#include "res/menu.h"
#include "ui/player_dlg.h"

namespace quilo {

// The player's side of a command: its handler, when it is available (unavailable: grayed in the
// menu bar, left out of the pop-ups) and checked, and the entry its tray item names ("text -
// [file name]"). A null rule: always available, never checked, names no entry.
struct CommandHandlers {
  unsigned id;
  void (CPlayerDlg::*run)();
  bool (CPlayerDlg::*available)() const;
  bool (CPlayerDlg::*checked)() const;
  int (CPlayerDlg::*trayNames)() const;
};

namespace command_handlers {

using D = CPlayerDlg;

// One row per row of kCommands, in its order, its columns aligned by hand.
// clang-format off
inline constexpr auto kRows = std::to_array<CommandHandlers>({
  // id              handler            available         checked           tray item names
  {ID_LIST_NEW,      &D::OnListNew,     nullptr,          nullptr,          nullptr},
  {ID_LIST_OPEN,     &D::OnListOpen,    nullptr,          nullptr,          nullptr},
  {ID_LIST_OPEN_ADD, &D::OnListOpenAdd, &D::HasListName,  nullptr,          nullptr},
  {ID_LIST_SAVE,     &D::OnListSave,    &D::HasListName,  nullptr,          nullptr},
  {ID_LIST_SAVE_AS,  &D::OnListSaveAs,  &D::HasEntries,   nullptr,          nullptr},
  {ID_ADD_FILE,      &D::OnAddFile,     nullptr,          nullptr,          nullptr},
  {ID_DELETE,        &D::OnDelete,      &D::HasSelection, nullptr,          nullptr},
  {ID_DELETE_ALL,    &D::OnDeleteAll,   &D::HasEntries,   nullptr,          nullptr},
  {ID_PLAY,          &D::OnPlay,        &D::HasSelection, nullptr,          &D::GetSelectedEntry},
  {ID_STOP,          &D::OnStop,        &D::HasCurrent,   nullptr,          nullptr},
  {ID_PREV,          &D::OnPrev,        &D::HasCurrent,   nullptr,          &D::GetPreviousEntry},
  {ID_NEXT,          &D::OnNext,        &D::HasCurrent,   nullptr,          &D::GetNextEntry},
  {ID_CONTINUOUS,    &D::OnContinuous,  nullptr,          &D::IsContinuous, nullptr},
  {ID_TOPMOST,       &D::OnTopMost,     nullptr,          &D::IsTopMost,    nullptr},
  {ID_SETTINGS,      &D::OnSettings,    nullptr,          nullptr,          nullptr},
  {ID_VERSION,       &D::OnVersion,     nullptr,          nullptr,          nullptr},
  {ID_EXIT,          &D::OnExit,        nullptr,          nullptr,          nullptr},
});
// clang-format on

}  // namespace command_handlers

inline constexpr const auto& kCommandHandlers = command_handlers::kRows;

// The handlers of an id; null for none (the separators' among them).
constexpr const CommandHandlers* FindHandlers(unsigned id) {
  for (const CommandHandlers& handlers : kCommandHandlers) {
    if (handlers.id == id) return &handlers;
  }
  return nullptr;
}

// Every command has its handlers, and none are without their command. (Whether a handler is
// null is no constant expression under the undefined-behaviour sanitizer: every row names one.)
constexpr bool HandlersMatchCommands() {
  if (kCommandHandlers.size() != kCommands.size()) return false;
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (kCommandHandlers[i].id != kCommands[i].id) return false;
  }
  return true;
}
static_assert(HandlersMatchCommands());

}  // namespace quilo
