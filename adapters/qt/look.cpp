// Qt's Japanese texts, the Gothic font at the dialogs' size, and the program's icon.
#include "adapters/qt/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "res/dialogs.h"
#include "res/ids.h"

namespace quilo::qt {
namespace {

// Qt 6 asks for the file dialog's type names ("Folder", "Drive") under a context of their own
// that Qt's Japanese catalogue does not have yet; it still holds them under QFileDialog.
class MovedFileTypeNames final : public QTranslator {
 public:
  MovedFileTypeNames(const QTranslator& qt, QObject* parent) : QTranslator(parent), qt_(qt) {}

  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    return qt_.translate("QFileDialog", source, disambiguation, n);
  }

 private:
  const QTranslator& qt_;
};

}  // namespace

void ApplyDesktopLook(QApplication& app) {
  // Dates and sizes in Japanese too where the system's locale is C: Qt's dialogs read the default.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    QCoreApplication::installTranslator(new MovedFileTypeNames(*translator, &app));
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
  // Bitmaps only: the scalable file would load the SVG icon engine and the image-format
  // plug-ins at every start and be drawn at four sizes for the window manager.
  QIcon icon;
  for (const int size : {16, 32, 48, 64}) {
    icon.addFile(QStringLiteral(":/quilo/icons/quilo-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace quilo::qt
