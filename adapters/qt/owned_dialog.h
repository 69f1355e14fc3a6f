// How every modal box and dialog of the player is framed over the main window.
#pragma once

class QWidget;

namespace quilo::qt {

// Frames a modal box or dialog as one owned by its parent window: a title and a close button,
// nothing to minimise or maximise it with. Where a window manager offers to minimise it all the
// same, the dialog comes back at once: minimised, it would hide the whole program behind a box
// that can no longer be answered.
void FrameAsOwnedDialog(QWidget& dialog);

}  // namespace quilo::qt
