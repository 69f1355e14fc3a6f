// The MessageBoxes port on QMessageBox.
#pragma once

#include "platform/ports/message_box.h"

class QWidget;

namespace quilo::qt {

// Modal QMessageBoxes over the main window, with the player's text as plain text.
class MessageBoxes final : public quilo::MessageBoxes {
 public:
  explicit MessageBoxes(QWidget& owner) : owner_(owner) {}
  int Show(const std::string& text, const std::string& caption, unsigned style) override;

 private:
  QWidget& owner_;
};

}  // namespace quilo::qt
