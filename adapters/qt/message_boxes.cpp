// Message boxes on QMessageBox: buttons, default, escape answer and icon by style.
#include "adapters/qt/message_boxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "adapters/qt/owned_dialog.h"
#include "adapters/qt/run_state.h"

namespace quilo::qt {
namespace {

struct BoxButton {
  QMessageBox::StandardButton button;
  int answer;
};

// The buttons in order (the first is the default) and the one Esc and the close box press.
struct ButtonSet {
  std::vector<BoxButton> buttons;
  int escape;
};

ButtonSet ButtonsFor(unsigned style) {
  switch (style & 0xF) {
    case MB_YESNOCANCEL:
      return {{{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}},
              IDCANCEL};
    case MB_YESNO:
      return {{{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}, IDNO};
    default:
      return {{{QMessageBox::Ok, IDOK}}, IDOK};
  }
}

QMessageBox::Icon IconFor(unsigned style) {
  switch (style & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

int MessageBoxes::Show(const std::string& text, const std::string& caption, unsigned style) {
  const ButtonSet set = ButtonsFor(style);
  // Leaving the program or the session: no box waits for an answer any more.
  if (BoxesRefused()) return set.escape;

  QMessageBox box(&owner_);
  FrameAsOwnedDialog(box);
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(text));
  box.setWindowTitle(QString::fromUtf8(caption));
  box.setIcon(IconFor(style));
  std::vector<std::pair<QPushButton*, int>> answers;
  for (const BoxButton& b : set.buttons) {
    QPushButton* button = box.addButton(b.button);
    answers.emplace_back(button, b.answer);
    if (b.answer == set.escape) box.setEscapeButton(button);
  }
  box.setDefaultButton(answers.front().first);
  box.exec();

  for (const auto& [button, answer] : answers) {
    if (box.clickedButton() == button) return answer;
  }
  return set.escape;
}

}  // namespace quilo::qt
