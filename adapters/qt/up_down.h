// UpDown, the two arrows beside the gap dialog's number edit.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace quilo::qt {

// The two arrows beside a number edit. Each step reads the edit's number, moves it by one
// within the range without wrapping, and writes the new position back as decimal text. The
// Up and Down keys in the edit step it too.
class UpDown final : public QWidget {
  Q_OBJECT

 public:
  UpDown(QLineEdit& buddy, QWidget* parent);

  // Up moves towards upper, which may lie below lower.
  void SetRange(int lower, int upper);
  void Step(int towardsUpper);

  QToolButton& upButton() { return *up_; }
  QToolButton& downButton() { return *down_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit& buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
};

}  // namespace quilo::qt
