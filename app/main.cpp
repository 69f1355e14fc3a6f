// The program's entry: its options and files, answered before Qt starts, then the run.
#include "app/command_line.h"
#include "app/launch_arguments.h"
#include "app/player_app.h"

int main(int argc, char** argv) {
  // --help, --version and a command line that cannot be taken need no display.
  if (const auto status = quilo::AnswerOptions(argc, argv)) return *status;
  quilo::CPlayerApp player;
  const auto launch = quilo::LaunchFromArguments(argc, argv, player.m_qtArguments);
  if (!launch) return 2;
  player.m_launch = *launch;
  player.InitInstance();
  return player.ExitCode();
}
