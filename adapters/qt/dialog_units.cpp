// Dialog units measured from a font's average character size.
#include "adapters/qt/dialog_units.h"

#include <QFontMetrics>

namespace quilo::qt {

DialogUnits::DialogUnits(const QFont& font) {
  // The average width is measured over the 52 Latin letters and rounded to the nearest pixel.
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = std::max(1, (letters / 26 + 1) / 2);
  baseY_ = std::max(1, metrics.height());
}

}  // namespace quilo::qt
