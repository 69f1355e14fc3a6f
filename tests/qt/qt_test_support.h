// Widget-test helpers: waiting with Qt's events, answering a modal box from inside its loop, and
// a pop-up built from its items.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/popup_menu.h"
#include "tests/recording_handler.h"
#include "tests/wait.h"

namespace quilo::qt::test {

using quilo::test::RecordingHandler;

// Processes events until done() holds or a generous deadline passes; says whether it held.
inline bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 10000) {
  return quilo::test::WaitUntil(done, std::chrono::milliseconds(timeout_ms),
                                [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

// A pop-up holding the items in order, as the player builds one: strings with their texts,
// separators, and each switch (flagged MF_CHECKED, or checkable) given its mark or its absence.
inline PopupMenu MakePopup(std::initializer_list<PopupItem> items) {
  PopupMenu menu;
  menu.CreatePopupMenu();
  for (const PopupItem& item : items) {
    menu.AppendMenu(item.flags & MF_SEPARATOR, item.id, item.text);
    if (item.flags & MF_CHECKED || item.checkable) {
      menu.CheckMenuItem(item.id, item.flags & MF_CHECKED ? MF_CHECKED : MF_UNCHECKED);
    }
  }
  return menu;
}

// Answers the next modal box or dialog from inside its own loop: answer is called with the
// active modal widget every few milliseconds until it returns true.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<bool(QWidget&)> answer) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal->isVisible() && answer_(*modal)) timer_.stop();
    });
    timer_.start(5);
  }

 private:
  std::function<bool(QWidget&)> answer_;
  QTimer timer_;
};

}  // namespace quilo::qt::test
