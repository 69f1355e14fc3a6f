// The program's entry: its options, the platform, the Qt application, its look, SIGTERM, the run.
#include <QApplication>

#include "adapters/qt/look.h"
#include "adapters/qt/session_end.h"
#include "app/command_line.h"
#include "app/launch_arguments.h"
#include "app/player_app.h"

namespace {

// On X11 wherever an X display is there (Xwayland in a Wayland session), unless the user chose a
// platform: the stored position, always on top and minimising into the tray need it. True when
// chosen here, so that programs started later do not inherit the choice.
bool PreferX11() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) {
    return false;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version need no display: they are answered before Qt starts.
  if (const auto status = quilo::AnswerOptions(argc, argv)) return *status;
  const bool chosen = PreferX11();
  QApplication app(argc, argv);
  if (chosen) qunsetenv("QT_QPA_PLATFORM");
  quilo::qt::ApplyDesktopLook(app);
  // The end of the session closes the window as Esc does, once the window runs.
  quilo::qt::CatchSessionEnd(app);
  quilo::CPlayerApp player;
  // The files to add and play; Qt has taken its own options out of argv.
  const auto launch = quilo::LaunchFromArguments(argc, argv);
  if (!launch) return 2;
  player.m_launch = *launch;
  player.InitInstance();
  return player.ExitCode();
}
