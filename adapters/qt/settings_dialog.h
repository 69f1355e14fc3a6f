// SettingsDialog, the gap dialog and its view for the handler.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/ports/dialogs.h"

class QLineEdit;
class QPushButton;

namespace quilo {
class MessageBoxes;
}

namespace quilo::qt {

class DigitsValidator;

class UpDown;

// The gap dialog of res/dialogs.h. It ends only when its handler calls EndDialog; Enter, Esc,
// the buttons and the close box are only told to the handler.
class SettingsDialog final : public QDialog, public SettingsDialogView {
  Q_OBJECT

 public:
  SettingsDialog(QWidget* owner, SettingsDialogHandler& handler, MessageBoxes& boxes);

  void SetEditText(const std::string& text) override;
  std::string GetEditText() const override;
  void SetSpinRange(int lower, int upper) override;
  void LimitEditText(int characters) override;
  void EndDialog(int result) override { done(result); }

  QLineEdit& edit() { return *edit_; }
  UpDown& upDown() { return *upDown_; }
  QPushButton& okButton() { return *ok_; }
  QPushButton& cancelButton() { return *cancel_; }

  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Deliver(const std::function<void(SettingsDialogHandler&, SettingsDialogView&)>& message);

  SettingsDialogHandler& handler_;
  MessageBoxes& boxes_;
  DigitsValidator* digits_ = nullptr;
  QLineEdit* edit_;
  UpDown* upDown_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace quilo::qt
