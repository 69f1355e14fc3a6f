// Qt's Japanese texts, the Gothic font at the dialogs' size, and the program's icon.
#include "platform/qt/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "res/dialogs.h"
#include "res/ids.h"

namespace quilo::qt {

void ApplyDesktopLook(QApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }

  // The proportional face first, as the dialogs were drawn for one; the default face otherwise.
  QFont font = QApplication::font();
  const QStringList families = QFontDatabase::families();
  for (const QString& family : {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")}) {
    if (families.contains(family)) {
      font.setFamily(family);
      break;
    }
  }
  font.setPointSize(dialog::kFontPoints);
  QApplication::setFont(font);
}

QIcon IconResource(int icon_id) {
  if (icon_id != IDR_MAINICON) return {};
  QIcon icon;
  icon.addFile(QStringLiteral(":/quilo/icons/quilo-16.png"), QSize(16, 16));
  icon.addFile(QStringLiteral(":/quilo/icons/quilo-32.png"), QSize(32, 32));
  icon.addFile(QStringLiteral(":/quilo/icons/quilo.svg"));
  return icon;
}

}  // namespace quilo::qt
