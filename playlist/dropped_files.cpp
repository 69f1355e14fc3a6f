// Files dropped on the window or handed over: audio files join the list, playlists are read in.
#include <cstddef>
#include <string_view>

#include "platform/base/file_error.h"
#include "platform/base/text.h"
#include "platform/ports/window.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

enum class DroppedKind { kPlaylist, kAudio, kOther };

// Whether the name's last four bytes are ext, ASCII letters in either case.
bool EndsWith(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  const std::string_view tail = name.substr(name.size() - ext.size());
  for (std::size_t i = 0; i < ext.size(); ++i) {
    const char c = tail[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != ext[i]) return false;
  }
  return true;
}

// The name alone decides: neither the file's existence nor its contents are looked at.
DroppedKind KindOf(std::string_view name) {
  if (EndsWith(name, ".txt")) return DroppedKind::kPlaylist;
  if (EndsWith(name, ".mp3") || EndsWith(name, ".wav")) return DroppedKind::kAudio;
  return DroppedKind::kOther;
}

}  // namespace

void CPlayerDlg::OnDropFiles(const std::vector<std::string>& names) {
  // No drop is taken inside this one, also while one of its boxes is open.
  m_window.DragAcceptFiles(false);
  const int first = m_list.GetItemCount();
  for (const std::string& name : names) {
    switch (KindOf(name)) {
      case DroppedKind::kPlaylist: {
        const int before = m_list.GetItemCount();
        try {
          m_modified |= ReadListFile(name, false);
        } catch (const FileError& error) {
          // Reported, and the drop goes on with the other names: the lines read before the
          // error have joined the list, and a list cannot be named after a file it could not read.
          m_modified |= m_list.GetItemCount() != before;
          ShowFileError(m_boxes, error);
          break;
        }
        if (m_listName.empty()) {
          m_listPath = name;
          m_listName = FileNamePart(name);
          m_modified = 0;
        }
        break;
      }
      case DroppedKind::kAudio:
        AppendEntry(name);
        m_modified |= 1;
        break;
      case DroppedKind::kOther:
        break;
    }
  }
  SetEntrySelected(first, true);
  RefreshMenuState();
  m_window.DragAcceptFiles(true);
  ShowIdleCaption();
}

// Added exactly as dropped, and the first entry added plays: the drop has selected it.
void CPlayerDlg::OnOpenFiles(const std::vector<std::string>& names) {
  const int first = m_list.GetItemCount();
  OnDropFiles(names);
  if (m_list.GetItemCount() > first) OnPlay();
}

}  // namespace quilo
