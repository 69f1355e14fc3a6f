// Qt's file dialogs: filters, default suffix, overwrite prompt and the chosen path as bytes.
#include "adapters/qt/file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "adapters/qt/file_dialog_columns.h"
#include "adapters/qt/owned_dialog.h"
#include "adapters/qt/run_state.h"

namespace quilo::qt {

QStringList NameFilters(const std::string& filter) {
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& label = parts[i];
    const QString& pattern = parts[i + 1];
    if (label.isEmpty() && pattern.isEmpty()) break;
    QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "*.*" is every file where it comes from; here it would ask for a dot in the name.
    for (QString& p : patterns) {
      if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
    }
    filters << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

std::optional<ChosenFile> FileDialogs::Show(const FileDialogRequest& request) {
  if (BoxesRefused()) return std::nullopt;

  QFileDialog dialog(&owner_);
  FrameAsOwnedDialog(dialog);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  FitDetailColumns(dialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Neither the file nor its folder need exist.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & OFN_OVERWRITEPROMPT));

  const QStringList filters = NameFilters(request.filter);
  if (!filters.isEmpty()) {
    // The dialog shows each label as it is, without the patterns Qt reads after it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
  }
  QString suffix = QString::fromUtf8(request.defaultExt);
  while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
    suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);

  if (!request.initialName.empty()) {
    const QFileInfo initial(QFile::decodeName(QByteArray::fromStdString(request.initialName)));
    if (request.initialName.find('/') != std::string::npos)
      dialog.setDirectory(initial.absolutePath());
    dialog.selectFile(initial.fileName());
  }

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  const QByteArray path = QFile::encodeName(chosen.front());
  const QByteArray name = QFile::encodeName(QFileInfo(chosen.front()).fileName());
  return ChosenFile{path.toStdString(), name.toStdString()};
}

}  // namespace quilo::qt
