// The program's leaving: every loop ended, and nothing delivered afterwards.
#include "adapters/qt/run_state.h"

#include <QCoreApplication>

#include "platform/base/dispatch.h"

namespace quilo::qt {
namespace {

bool quitRequested = false;
int quitCode = 0;
bool sessionEnding = false;
bool givingUp = false;
int runningHandlers = 0;

}  // namespace

void QuitAllLoops(int exit_code) {
  quitRequested = true;
  quitCode = exit_code;
  // Ends every running loop, and makes a loop started after it return at once.
  QCoreApplication::exit(exit_code);
}

bool QuitRequested() { return quitRequested; }

int QuitCode() { return quitCode; }

void ResetQuit() {
  quitRequested = false;
  sessionEnding = false;
  givingUp = false;
}

void BeginSessionEnd() { sessionEnding = true; }

bool SessionEnding() { return sessionEnding; }

void SetGivingUp(bool on) { givingUp = on; }

bool BoxesRefused() { return quitRequested || sessionEnding || givingUp; }

void DeliverWhileRunning(MessageBoxes& boxes, const std::function<void()>& handler) {
  if (quitRequested) return;
  struct Running {
    Running() { ++runningHandlers; }
    ~Running() { --runningHandlers; }
  } running;
  Deliver(boxes, handler);
}

bool HandlerRunning() { return runningHandlers > 0; }

}  // namespace quilo::qt
