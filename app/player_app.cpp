#include "app/player_app.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "platform/gst/playbin_device.h"
#include "platform/ports/window.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/system_files.h"
#include "platform/qt/desktop.h"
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
  PlaybinDevice device;
  SystemClock clock;
  SystemFiles files;
  CPlayerDlg dlg({desktop.window(), desktop.list(), desktop.menuBar(), desktop.boxes(),
                  desktop.fileDialogs(), desktop.dialogs(), clock, desktop.tray(), device, files,
                  RunningExecutable()});
  // A later launch brings this window back, restored and in front.
  m_guard.SetRestoreHandler([&desktop] {
    desktop.window().ShowWindow(SW_RESTORE);
    desktop.window().SetForeground();
  });
  desktop.Run(dlg);
  m_guard.SetRestoreHandler({});
  return false;
}

}  // namespace quilo
