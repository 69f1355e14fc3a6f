// Qt's file dialogs: filters, default suffix, overwrite prompt and the chosen path as bytes.
#include "platform/qt/file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/qt/file_dialog_columns.h"
#include "platform/qt/owned_dialog.h"
#include "platform/qt/run_state.h"

namespace quilo::qt {

QStringList NameFilters(const std::string& filter) {
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& label = parts[i];
    const QString& pattern = parts[i + 1];
    if (label.isEmpty() && pattern.isEmpty()) break;
    QString spaced = pattern;
    spaced.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString shown = QLatin1Char('(') + pattern + QLatin1Char(')');
    if (label.endsWith(shown)) {
      filters << label.left(label.size() - shown.size()) + QLatin1Char('(') + spaced +
                     QLatin1Char(')');
    } else {
      filters << label + QStringLiteral(" (") + spaced + QLatin1Char(')');
    }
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
