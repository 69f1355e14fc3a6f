// The gap dialog: its controls laid out from the template, and its messages told to the handler.
#include "adapters/qt/settings_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "adapters/qt/dialog_units.h"
#include "adapters/qt/owned_dialog.h"
#include "adapters/qt/run_state.h"
#include "adapters/qt/up_down.h"
#include "res/dialogs.h"

namespace quilo::qt {

// Digits only, and no more of them than the limit. A new limit checks nothing again, so a longer
// number already shown (a hand-edited gap of 25) stays as it is until the user edits it; a
// maximum length would cut it.
class DigitsValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  void SetLimit(int characters) { limit_ = characters; }
  State validate(QString& input, int& /*pos*/) const override {
    for (const QChar c : input) {
      if (c < u'0' || c > u'9') return Invalid;
    }
    return limit_ > 0 && input.size() > limit_ ? Invalid : Acceptable;
  }

 private:
  int limit_ = 0;
};

SettingsDialog::SettingsDialog(QWidget* owner, SettingsDialogHandler& handler, MessageBoxes& boxes)
    : QDialog(owner), handler_(handler), boxes_(boxes) {
  FrameAsOwnedDialog(*this);
  setWindowTitle(QString::fromUtf8(dialog::kSettingsCaption));
  const DialogUnits units(font());
  setFixedSize(units.Size(dialog::kSettingsSize));

  auto* group = new QGroupBox(QString::fromUtf8(dialog::kIntervalGroup), this);
  group->setGeometry(units.Rect(dialog::kIntervalGroupBox));

  edit_ = new QLineEdit(this);
  edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  digits_ = new DigitsValidator(edit_);
  edit_->setValidator(digits_);
  upDown_ = new UpDown(*edit_, this);
  // The arrows sit at the edit's right edge and take their width from it.
  QRect editBox = units.Rect(dialog::kIntervalEdit);
  const int arrowsWidth = units.X(dialog::kIntervalSpin.cx);
  editBox.setWidth(editBox.width() - arrowsWidth);
  edit_->setGeometry(editBox);
  upDown_->setGeometry(editBox.right() + 1, editBox.top(), arrowsWidth, editBox.height());

  auto* seconds = new QLabel(QString::fromUtf8(dialog::kSecondsLabel), this);
  seconds->setGeometry(units.Rect(dialog::kSecondsLabelBox));

  ok_ = new QPushButton(QString::fromUtf8(dialog::kOk), this);
  ok_->setGeometry(units.Rect(dialog::kSettingsOk));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QString::fromUtf8(dialog::kCancel), this);
  cancel_->setGeometry(units.Rect(dialog::kSettingsCancel));

  connect(edit_, &QLineEdit::textChanged, this,
          [this] { Deliver(&SettingsDialogHandler::OnEditChange); });
  connect(ok_, &QPushButton::clicked, this, [this] { Deliver(&SettingsDialogHandler::OnOK); });
  connect(cancel_, &QPushButton::clicked, this,
          [this] { Deliver(&SettingsDialogHandler::OnCancel); });
  edit_->setFocus();
}

void SettingsDialog::Deliver(
    const std::function<void(SettingsDialogHandler&, SettingsDialogView&)>& message) {
  DeliverWhileRunning(boxes_, [&] { message(handler_, *this); });
}

void SettingsDialog::SetEditText(const std::string& text) {
  edit_->setText(QString::fromUtf8(text));
}

std::string SettingsDialog::GetEditText() const { return edit_->text().toStdString(); }

void SettingsDialog::SetSpinRange(int lower, int upper) { upDown_->SetRange(lower, upper); }

// 0 lifts the limit.
void SettingsDialog::LimitEditText(int characters) { digits_->SetLimit(characters); }

// Enter reaches the default button, Esc reject(): both only tell the handler.
void SettingsDialog::accept() { Deliver(&SettingsDialogHandler::OnOK); }

void SettingsDialog::reject() { Deliver(&SettingsDialogHandler::OnCancel); }

void SettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  Deliver(&SettingsDialogHandler::OnShowWindow);
  // As a dialog gives the first edit the focus: typing replaces what it shows.
  edit_->selectAll();
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  Deliver(&SettingsDialogHandler::OnClose);
}

}  // namespace quilo::qt
