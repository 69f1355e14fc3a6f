// VersionDialog, the version box.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quilo::qt {

// The version box of res/dialogs.h; its button, Esc and the close box close it.
class VersionDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit VersionDialog(QWidget* owner);

  QLabel& text() { return *text_; }
  QPushButton& closeButton() { return *close_; }

 private:
  QLabel* text_;
  QPushButton* close_;
};

}  // namespace quilo::qt
