// QtDesktop, every desktop port built around one main window.
#pragma once

#include "adapters/qt/dialogs.h"
#include "adapters/qt/file_dialogs.h"
#include "adapters/qt/main_window.h"
#include "adapters/qt/message_boxes.h"
#include "adapters/qt/tray_icon.h"

namespace quilo::qt {

// Every desktop port, built around one main window. Needs the QApplication to exist.
class QtDesktop {
 public:
  QtDesktop();
  QtDesktop(const QtDesktop&) = delete;
  QtDesktop& operator=(const QtDesktop&) = delete;

  MainWindow& mainWindow() { return window_; }
  quilo::Window& window() { return window_; }
  ListControl& list() { return window_.list(); }
  MenuBar& menuBar() { return window_; }
  quilo::MessageBoxes& boxes() { return boxes_; }
  quilo::FileDialogs& fileDialogs() { return fileDialogs_; }
  quilo::Dialogs& dialogs() { return dialogs_; }
  quilo::TrayIcon& tray() { return tray_; }
  TrayIcon& trayIcon() { return tray_; }

  int Run(WindowHandler& handler) { return window_.Run(handler); }

 private:
  MainWindow window_;
  MessageBoxes boxes_{window_};
  FileDialogs fileDialogs_{window_};
  Dialogs dialogs_{window_, boxes_};
  TrayIcon tray_{window_};
};

}  // namespace quilo::qt
