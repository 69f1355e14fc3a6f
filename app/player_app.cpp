// CPlayerApp's start-up: the guard, the real ports and the main window's run.
#include "app/player_app.h"

#include <unistd.h>

#include <QTimer>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "adapters/dbus/mpris_service.h"
#include "adapters/gst/module_device.h"
#include "adapters/qt/desktop.h"
#include "adapters/qt/look.h"
#include "adapters/qt/main_window.h"
#include "adapters/qt/run_state.h"
#include "adapters/qt/session_end.h"
#include "adapters/qt/wait_loop.h"
#include "app/display.h"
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

// The device the player plays through: GStreamer's, in the module the layout names, loaded at
// the first track. Its requests are awaited through waiter, with a bound.
std::unique_ptr<MediaDevice> ChooseMediaDevice(const ProgramLayout& layout, Waiter& waiter) {
  return std::make_unique<ModuleDevice>(layout.modules, waiter);
}

}  // namespace

bool CPlayerApp::InitInstance() {
  // A launch that hands its files to the running player needs no display.
  if (!m_guard.Acquire(m_launch)) return false;
  DesktopApplication application(m_qtArguments);
  qt::ApplyDesktopLook(application.app());
  // The end of the session closes the window without a question, once the window runs.
  qt::CatchSessionEnd(application.app());
  if (!m_guard.Listen()) return false;
  qt::QtDesktop desktop;
  const std::string executable = RunningExecutable();
  const ProgramLayout layout = LayoutOf(executable, QUILO_INSTALLED_MODULE, QUILO_INSTALLED_ICONS);
  // A tray that finds the icon by its name need not be sent its pictures with every tip.
  if (!layout.icons.empty()) {
    desktop.trayIcon().NameIcon(QString::fromUtf8(kIconName), QString::fromStdString(layout.icons));
  }
  // The device and the files are awaited with a bound: a sound server or a file system that
  // hangs must not hold the window. The player runs its text files' calls on a worker of its
  // own.
  qt::WaitLoop waiter(desktop.mainWindow());
  const std::unique_ptr<MediaDevice> device = ChooseMediaDevice(layout, waiter);
  SystemClock clock;
  SystemFiles systemFiles;
  BoundedFiles files(systemFiles, waiter);
  SystemTextFiles textFiles;
  dbus::MprisService mediaControls;
  CPlayerDlg dlg({desktop.window(), desktop.list(), desktop.menuBar(), desktop.boxes(),
                  desktop.fileDialogs(), desktop.dialogs(), clock, desktop.tray(), *device, files,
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
  // The window comes forward in any case, and a box or dialog open in it with it; files wait
  // for the box or dialog to close.
  m_guard.SetRequestHandler([&desktop, restore, open](const LaunchRequest& launch) {
    // The raise is the compositor's, asked with the launcher's token.
    desktop.mainWindow().TakeActivationToken(QString::fromStdString(launch.token));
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
  // The launch's own files, as a later launch's are: a box of the first show holds them back.
  QTimer::singleShot(0, &desktop.mainWindow(), [&desktop, this] {
    if (!m_launch.files.empty()) desktop.mainWindow().DeliverOpenFiles(m_launch.files);
  });
  qt::SetSessionEndHandler([&desktop] { desktop.mainWindow().EndSession(); });
  desktop.Run(dlg);
  qt::SetSessionEndHandler({});
  m_guard.SetRequestHandler({});
  return false;
}

}  // namespace quilo
