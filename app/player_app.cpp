// CPlayerApp's start-up: the guard, the real ports and the main window's run.
#include "app/player_app.h"

#include <unistd.h>

#include <QTimer>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/program_layout.h"
#include "app/user_folders.h"
#include "platform/dbus/mpris_service.h"
#include "platform/gst/module_device.h"
#include "platform/ports/window.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/system_files.h"
#include "platform/qt/desktop.h"
#include "platform/qt/run_state.h"
#include "platform/qt/session_end.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

std::string RunningExecutable() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string("quilo");
}

}  // namespace

bool CPlayerApp::InitInstance() {
  if (!m_guard.Acquire()) return false;
  qt::QtDesktop desktop;
  const std::string executable = RunningExecutable();
  const ProgramLayout layout = LayoutOf(executable, QUILO_INSTALLED_MODULE);
  ModuleDevice device(layout.modules);
  SystemClock clock;
  SystemFiles files;
  dbus::MprisService mediaControls;
  CPlayerDlg dlg({desktop.window(), desktop.list(), desktop.menuBar(), desktop.boxes(),
                  desktop.fileDialogs(), desktop.dialogs(), clock, desktop.tray(), device, files,
                  mediaControls, executable, UserFolder("XDG_CONFIG_HOME", ".config"),
                  layout.installed});
  // A later launch, and the media controls' Raise, bring this window back, restored and in
  // front.
  const auto restore = [&desktop] {
    desktop.window().ShowWindow(SW_RESTORE);
    desktop.window().SetForeground();
  };
  m_guard.SetRestoreHandler(restore);
  mediaControls.SetControls({
      .command = [&desktop](unsigned id) { return desktop.mainWindow().DeliverCommand(id); },
      .raise =
          [restore] {
            if (qt::HandlerRunning()) return false;
            restore();
            return true;
          },
      .elapsed = [&dlg] { return dlg.ElapsedSeconds(); },
  });
  // On the bus once the window has shown: connecting costs the first show nothing. Without a
  // session bus the player runs on without media controls.
  QTimer::singleShot(0, &desktop.mainWindow(), [&mediaControls] { mediaControls.Start(); });
  qt::SetSessionEndHandler([&desktop] { desktop.mainWindow().EndSession(); });
  desktop.Run(dlg);
  qt::SetSessionEndHandler({});
  m_guard.SetRestoreHandler({});
  return false;
}

}  // namespace quilo
