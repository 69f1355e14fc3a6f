#include "platform/qt/run_state.h"

#include <QCoreApplication>

#include "platform/base/dispatch.h"

namespace quilo::qt {
namespace {

bool quitRequested = false;
int quitCode = 0;

}  // namespace

void QuitAllLoops(int exit_code) {
  quitRequested = true;
  quitCode = exit_code;
  // Ends every running loop, and makes a loop started after it return at once.
  QCoreApplication::exit(exit_code);
}

bool QuitRequested() { return quitRequested; }

int QuitCode() { return quitCode; }

void ResetQuit() { quitRequested = false; }

void DeliverWhileRunning(MessageBoxes& boxes, const std::function<void()>& handler) {
  if (!quitRequested) Deliver(boxes, handler);
}

}  // namespace quilo::qt
