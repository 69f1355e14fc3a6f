// ErrorPrompt, the error box that offers to remove the selected entry.
#include "platform/ports/message_box.h"
#include "res/texts.h"
#include "ui/player_dlg.h"

namespace quilo {

int CPlayerDlg::ErrorPrompt(const std::string& message) {
  const int answer = m_boxes.Show(message + text::kRemoveFromListSuffix, text::kCaptionError,
                                  MB_YESNO | MB_ICONERROR);
  if (answer != IDYES) return 0;
  // Every caller works on the selected entry, so that is the one removed.
  OnDelete();
  return 1;
}

}  // namespace quilo
