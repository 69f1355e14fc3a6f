// The MessageBoxes port: modal boxes, their styles and answers.
#pragma once

#include <string>

namespace quilo {

// Box styles: one button set or-ed with one icon. The first button is always the default.
inline constexpr unsigned MB_OK = 0x0, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30;

// Answers, as the button that ended the box. Esc and the close box give IDCANCEL where the box
// has a Cancel button, IDNO on a Yes/No box, IDOK on an OK box.
enum BoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // Shows a modal box owned by the main window and waits for an answer. The window keeps
  // receiving its messages and timers while the box is open, so any handler may run inside.
  virtual int Show(const std::string& text, const std::string& caption, unsigned style) = 0;
};

}  // namespace quilo
