// The Dialogs port on Qt: the settings and version dialogs.
#pragma once

#include "platform/ports/dialogs.h"

class QWidget;

namespace quilo {
class MessageBoxes;
}

namespace quilo::qt {

// The settings and version dialogs, modal over the main window. What the settings dialog
// delivers goes through Deliver with the window's boxes.
class Dialogs final : public quilo::Dialogs {
 public:
  Dialogs(QWidget& owner, MessageBoxes& boxes) : owner_(owner), boxes_(boxes) {}

  int RunSettings(SettingsDialogHandler& handler) override;
  int RunVersion() override;

 private:
  QWidget& owner_;
  MessageBoxes& boxes_;
};

}  // namespace quilo::qt
