// Playlist files: reading, writing, the playlist dialogs and opening a list.
#include "platform/ports/file_dialogs.h"
#include "platform/ports/list_control.h"
#include "platform/posix/text_file.h"
#include "platform/posix/text_file_writer.h"
#include "res/texts.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

// Keeps the list's appends one batch for as long as it lives, however the reading ends.
class AppendBatch {
 public:
  explicit AppendBatch(ListControl& list) : list_(list) { list_.BeginAppend(); }
  ~AppendBatch() { list_.EndAppend(); }
  AppendBatch(const AppendBatch&) = delete;
  AppendBatch& operator=(const AppendBatch&) = delete;

 private:
  ListControl& list_;
};

}  // namespace

int CPlayerDlg::ReadListFile(const std::string& path, bool raw) {
  int added = 0;
  TextFileReader file(path);
  const AppendBatch batch(m_list);
  std::string line;
  while (file.ReadLine(line)) {
    if (raw) {
      AppendEntry(line);
    } else {
      added |= InsertUniqueEntry(line, -1);
    }
  }
  return added;
}

void CPlayerDlg::WriteListFile() {
  TextFileWriter file(m_listPath);
  for (int p = 0; p < m_list.GetItemCount(); ++p) file.WriteLine(m_list.GetItemText(p, 0));
  file.Commit();
  m_modified = 0;
  ShowIdleCaption();
  RefreshMenuState();
}

std::optional<ChosenFile> CPlayerDlg::ChoosePlaylist(bool save) {
  FileDialogRequest request;
  request.save = save;
  request.defaultExt = text::kPlaylistExt;
  request.initialName = m_listPath;
  request.flags = save ? OFN_OVERWRITEPROMPT : 0u;
  request.filter = text::kPlaylistFilter;
  return m_fileDialogs.Show(request);
}

void CPlayerDlg::OpenList(bool replace) {
  const auto chosen = ChoosePlaylist(false);
  if (!chosen) return;
  if (replace) RemoveAllEntries();
  if (replace || m_listName.empty()) {
    m_listPath = chosen->path;
    m_listName = chosen->name;
  }
  const int added = ReadListFile(chosen->path, replace);
  m_modified = replace ? 0 : m_modified | added;
  StopPlayback();
  SetEntrySelected(0, true);
  ShowIdleCaption();
  RefreshMenuState();
}

}  // namespace quilo
