// Turns signals and the session manager's Quit event into one call on the application's thread.
#include "adapters/qt/session_end.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "adapters/qt/run_state.h"

namespace quilo::qt {
namespace {

int signalPipe[2] = {-1, -1};
std::function<void()> endHandler;

std::atomic<bool> signalled{false};

void DefaultAction(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
}

// Only writes a byte, which the event loop reads. The first signal gives both signals back their
// default action, so that a later one ends the process while the first is handled; a second
// one that arrives in another thread at the same time ends it the same way once it returns.
void OnSignal(int signal) {
  if (signalled.exchange(true)) {
    DefaultAction(signal);
    ::raise(signal);
    return;
  }
  const int saved = errno;
  DefaultAction(SIGTERM);
  DefaultAction(SIGHUP);
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

void EndSession() {
  if (endHandler) {
    endHandler();
  } else {
    QuitAllLoops(0);
  }
}

// The session manager's Die arrives as a Quit event sent to the application. Qt's own handling
// would close the window, which asks about unsaved changes: the session's end asks nothing.
class QuitFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every event of the program passes here: the cheaper test first.
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance()) return false;
    EndSession();
    return true;
  }
};

}  // namespace

void CatchSessionEnd(QCoreApplication& app) {
  app.installEventFilter(new QuitFilter(&app));
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
    EndSession();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  // Neither signal interrupts the handler: the second one meets the default action.
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

void SetSessionEndHandler(std::function<void()> handler) { endHandler = std::move(handler); }

}  // namespace quilo::qt
