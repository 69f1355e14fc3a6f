#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>

#include "app/player_app.h"
#include "platform/qt/look.h"

namespace {

int signalPipe[2];

// SIGTERM ends the run as if the event loop had been left: the guard and the files close
// normally. The handler only writes a byte; the loop reads it.
void OnTerminate(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void LeaveOnTerminate(QApplication& app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::exit(0); });
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quilo::qt::ApplyDesktopLook(app);
  LeaveOnTerminate(app);
  quilo::CPlayerApp player;
  player.InitInstance();
  return 0;
}
