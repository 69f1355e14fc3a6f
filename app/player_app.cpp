// CPlayerApp's start-up: the guard, the real ports and the main window's run.
#include "app/player_app.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QTimer>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "adapters/dbus/mpris_service.h"
#include "adapters/gst/module_device.h"
#include "adapters/qt/desktop.h"
#include "adapters/qt/main_window.h"
#include "adapters/qt/run_state.h"
#include "adapters/qt/session_end.h"
#include "adapters/qt/wait_loop.h"
#include "app/program_layout.h"
#include "app/user_folders.h"
#include "platform/base/bounded_files.h"
#include "platform/ports/window.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/system_files.h"
#include "platform/posix/text_files.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

std::string RunningExecutable() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string("quilo");
}

// On Wayland only the compositor raises a window, given the token of the launch that asked for
// it: Qt's Wayland plugin takes it from this variable when the window asks to be activated.
void TakeActivationToken(const std::string& token) {
  if (token.empty() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return;
  }
  // Through Qt, whose own reads of the environment take the same lock.
  qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
}

// The launch's own files, once the window takes them: its first show may still have a box open.
void OpenWhenTaken(qt::MainWindow& window, const std::vector<std::string>& files) {
  if (files.empty() || qt::QuitRequested() || window.DeliverOpenFiles(files)) return;
  QTimer::singleShot(50, &window, [&window, files] { OpenWhenTaken(window, files); });
}

}  // namespace

bool CPlayerApp::InitInstance() {
  if (!m_guard.Acquire(m_launch)) return false;
  qt::QtDesktop desktop;
  const std::string executable = RunningExecutable();
  const ProgramLayout layout = LayoutOf(executable, QUILO_INSTALLED_MODULE);
  // The device and the files are awaited with a bound: a sound server or a file system that
  // hangs must not hold the window. The player runs its text files' calls on a worker of its
  // own.
  qt::WaitLoop waiter(desktop.mainWindow());
  ModuleDevice device(layout.modules, waiter);
  SystemClock clock;
  SystemFiles systemFiles;
  BoundedFiles files(systemFiles, waiter);
  SystemTextFiles textFiles;
  dbus::MprisService mediaControls;
  CPlayerDlg dlg({desktop.window(), desktop.list(), desktop.menuBar(), desktop.boxes(),
                  desktop.fileDialogs(), desktop.dialogs(), clock, desktop.tray(), device, files,
                  textFiles, waiter, mediaControls, executable,
                  UserFolder("XDG_CONFIG_HOME", ".config"), layout.installed});
  // A later launch, and the media controls' Raise, bring this window back, restored and in
  // front.
  const auto restore = [&desktop] {
    desktop.window().ShowWindow(SW_RESTORE);
    desktop.window().SetForeground();
  };
  const auto open = [&desktop](const std::vector<std::string>& files) {
    return desktop.mainWindow().DeliverOpenFiles(files);
  };
  // The window comes forward in any case; files are refused while a box or dialog is open.
  m_guard.SetRequestHandler([restore, open](const LaunchRequest& launch) {
    TakeActivationToken(launch.token);
    restore();
    return launch.files.empty() || open(launch.files);
  });
  mediaControls.SetControls({
      .command = [&desktop](unsigned id) { return desktop.mainWindow().DeliverCommand(id); },
      .raise =
          [restore] {
            if (qt::HandlerRunning()) return false;
            restore();
            return true;
          },
      .elapsed = [&dlg] { return dlg.ElapsedSeconds(); },
      .open = open,
  });
  // On the bus once the window has shown: connecting costs the first show nothing. Without a
  // session bus the player runs on without media controls.
  QTimer::singleShot(0, &desktop.mainWindow(), [&mediaControls] { mediaControls.Start(); });
  QTimer::singleShot(0, &desktop.mainWindow(),
                     [&desktop, this] { OpenWhenTaken(desktop.mainWindow(), m_launch.files); });
  qt::SetSessionEndHandler([&desktop] { desktop.mainWindow().EndSession(); });
  desktop.Run(dlg);
  qt::SetSessionEndHandler({});
  m_guard.SetRequestHandler({});
  return false;
}

}  // namespace quilo
