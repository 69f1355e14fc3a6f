// The Qt application on the desktop's display, or one line saying which display could not be
// opened.
#pragma once

#include <QApplication>
#include <optional>
#include <string>
#include <vector>

namespace quilo {

// Qt's application object, started on the display that the environment names: X11 wherever an
// X display is named (Xwayland in a Wayland session too), with native Wayland behind it, unless
// QT_QPA_PLATFORM chooses. When Qt can open no display, the process ends while Qt starts, with
// status 1 and one line on standard error naming what was tried (QT_QPA_PLATFORM when the user
// set it, DISPLAY, WAYLAND_DISPLAY) instead of Qt's abort.
class DesktopApplication {
 public:
  // arguments: the program's name, then what is left to Qt.
  explicit DesktopApplication(std::vector<std::string> arguments);
  DesktopApplication(const DesktopApplication&) = delete;
  DesktopApplication& operator=(const DesktopApplication&) = delete;

  QApplication& app() { return *app_; }

 private:
  // Qt keeps pointers to these for as long as the application exists.
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
  int argc_;
  std::optional<QApplication> app_;
};

}  // namespace quilo
