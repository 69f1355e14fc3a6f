#include "platform/ports/files.h"
#include "res/texts.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::ProbeTrack(const std::string& path, ProbeResult& result) {
  const auto file = m_files.OpenRead(path);
  if (!file) {
    ErrorPrompt(text::kCannotOpenFile);
    result.dataOffset = 0;
    result.kind = PROBE_OPEN_FAILED;
    return;
  }
  // The prompt is shown while the file is still open.
  if (const char* message = WalkTrack(*file, result)) ErrorPrompt(message);
}

}  // namespace quilo
