// The FileDialogs port on Qt's own file dialogs, and the filter conversion.
#pragma once

#include <QStringList>

#include "platform/ports/file_dialogs.h"

class QWidget;

namespace quilo::qt {

// "label|pattern|label|pattern||" as Qt name filters: each label followed by its patterns in
// parentheses, ';' between patterns becoming Qt's space and "*.*" Qt's "*" for every file. The
// dialog hides the parenthesised patterns, so the label shows as given.
QStringList NameFilters(const std::string& filter);

// Qt's own file dialogs (not the desktop's), modal over the main window.
class FileDialogs final : public quilo::FileDialogs {
 public:
  explicit FileDialogs(QWidget& owner) : owner_(owner) {}
  std::optional<ChosenFile> Show(const FileDialogRequest& request) override;

 private:
  QWidget& owner_;
};

}  // namespace quilo::qt
