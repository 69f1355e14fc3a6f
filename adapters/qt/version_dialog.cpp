// The version box laid out from its template.
#include "adapters/qt/version_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "adapters/qt/dialog_units.h"
#include "adapters/qt/owned_dialog.h"
#include "res/dialogs.h"

namespace quilo::qt {

VersionDialog::VersionDialog(QWidget* owner) : QDialog(owner) {
  FrameAsOwnedDialog(*this);
  setWindowTitle(QString::fromUtf8(dialog::kVersionCaption));
  const DialogUnits units(font());
  setFixedSize(units.Size(dialog::kVersionSize));

  auto* group = new QGroupBox(this);
  group->setGeometry(units.Rect(dialog::kVersionGroupBox));
  text_ = new QLabel(QString::fromUtf8(dialog::kVersionText), this);
  text_->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setGeometry(units.Rect(dialog::kVersionTextBox));

  close_ = new QPushButton(QString::fromUtf8(dialog::kVersionClose), this);
  close_->setGeometry(units.Rect(dialog::kVersionCloseBox));
  close_->setDefault(true);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace quilo::qt
