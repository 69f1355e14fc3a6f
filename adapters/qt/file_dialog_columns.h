// The detail columns of Qt's file dialog: in the default locale, and wide enough for what they
// show.
#pragma once

class QFileDialog;

namespace quilo::qt {

// Sizes and dates in the default locale (Qt writes them in the system's, which may be C), and
// each detail column widened to its widest visible cell whenever a folder has been read, the
// name column also to the rest of the view.
void FitDetailColumns(QFileDialog& dialog);

}  // namespace quilo::qt
