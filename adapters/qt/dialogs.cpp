// The settings and version dialogs run modal over the main window.
#include "adapters/qt/dialogs.h"

#include "adapters/qt/run_state.h"
#include "adapters/qt/settings_dialog.h"
#include "adapters/qt/version_dialog.h"
#include "platform/ports/message_box.h"

namespace quilo::qt {

int Dialogs::RunSettings(SettingsDialogHandler& handler) {
  if (BoxesRefused()) return IDCANCEL;
  SettingsDialog dialog(&owner_, handler, boxes_);
  const int result = dialog.exec();
  // 0 when the program is leaving and the dialog's loop ended without its handler.
  return result == 0 ? IDCANCEL : result;
}

int Dialogs::RunVersion() {
  if (BoxesRefused()) return IDCANCEL;
  VersionDialog dialog(&owner_);
  return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

}  // namespace quilo::qt
