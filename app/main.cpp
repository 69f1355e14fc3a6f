// The program's entry: its options, the Qt application, its look, SIGTERM as a normal end, the run.
#include <QApplication>

#include "app/command_line.h"
#include "app/launch_arguments.h"
#include "app/player_app.h"
#include "platform/qt/look.h"
#include "platform/qt/session_end.h"

int main(int argc, char** argv) {
  // --help and --version need no display: they are answered before Qt starts.
  if (const auto status = quilo::AnswerOptions(argc, argv)) return *status;
  QApplication app(argc, argv);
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
