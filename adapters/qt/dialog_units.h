// DialogUnits: positions and sizes of the dialog templates in pixels for a font.
#pragma once

#include <QFont>
#include <QRect>

#include "res/dialogs.h"

namespace quilo::qt {

// Dialog-template units for a font: a quarter of its average character width across, an
// eighth of its height down.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int X(int units) const { return (units * baseX_ + 2) / 4; }
  int Y(int units) const { return (units * baseY_ + 4) / 8; }
  QRect Rect(const dialog::Box& box) const { return {X(box.x), Y(box.y), X(box.cx), Y(box.cy)}; }
  QSize Size(const dialog::Box& box) const { return {X(box.cx), Y(box.cy)}; }

 private:
  int baseX_;
  int baseY_;
};

}  // namespace quilo::qt
