// The list commands: the save question, New, Open, append, Save, Save as, Add file, Delete all.
#include "platform/ports/file_dialogs.h"
#include "platform/ports/message_box.h"
#include "res/texts.h"
#include "ui/player_dlg.h"

namespace quilo {

SaveChangesAnswer CPlayerDlg::PromptSaveChanges() {
  if (!m_modified) return SaveChangesAnswer::kNotAsked;
  const int answer =
      m_boxes.Show(text::kSaveChanges, text::kCaptionConfirm, MB_ICONQUESTION | MB_YESNOCANCEL);
  if (answer == IDYES) {
    // Whether or not the dialog was confirmed, the asking command goes on as after a save.
    OnListSaveAs();
    return SaveChangesAnswer::kSaveAsRan;
  }
  if (answer == IDNO) return SaveChangesAnswer::kNo;
  if (answer == IDCANCEL) return SaveChangesAnswer::kCancel;
  return SaveChangesAnswer::kNotAsked;
}

int CPlayerDlg::ConfirmClearList() {
  const SaveChangesAnswer answer = PromptSaveChanges();
  if (answer == SaveChangesAnswer::kCancel) return 0;
  // A question already answered needs no second one.
  if (answer == SaveChangesAnswer::kNotAsked &&
      m_boxes.Show(text::kAreYouSure, text::kCaptionConfirm, MB_ICONQUESTION | MB_YESNO) == IDNO) {
    return 0;
  }
  m_current = 0;
  StopPlayback();
  RemoveAllEntries();
  return 1;
}

void CPlayerDlg::OnListNew() {
  if (!ConfirmClearList()) return;
  m_modified = 0;
  m_listName.clear();
  m_listPath.clear();
  StopPlayback();
  ShowIdleCaption();
  RefreshMenuState();
}

void CPlayerDlg::OnListOpen() {
  if (PromptSaveChanges() == SaveChangesAnswer::kCancel) return;
  OpenList(true);
}

void CPlayerDlg::OnListOpenAdd() {
  const int first = m_list.GetItemCount();
  OpenList(false);
  SetEntrySelected(first, true);
}

void CPlayerDlg::OnListSave() {
  if (!m_listName.empty()) WriteListFile();
}

void CPlayerDlg::OnListSaveAs() {
  const auto chosen = ChoosePlaylist(true);
  if (!chosen) return;
  m_listPath = chosen->path;
  m_listName = chosen->name;
  WriteListFile();
}

void CPlayerDlg::OnAddFile() {
  FileDialogRequest request;
  request.defaultExt = text::kAudioExt;
  request.initialName = m_lastAddPath;
  request.filter = text::kAudioFilter;
  const auto chosen = m_fileDialogs.Show(request);
  if (!chosen) return;
  m_lastAddPath = chosen->path;
  // The selection is read now: a track may have moved on while the dialog was open.
  m_modified |= InsertUniqueEntry(chosen->path, GetSelectedEntry());
  ShowIdleCaption();
  RefreshMenuState();
}

void CPlayerDlg::OnDeleteAll() {
  m_modified |= ConfirmClearList();
  RefreshMenuState();
  ShowIdleCaption();
}

}  // namespace quilo
