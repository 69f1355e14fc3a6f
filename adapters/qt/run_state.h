// Leaving the program: the quit that ends every loop, and the delivery that stops with it.
#pragma once

#include <functional>

namespace quilo {
class MessageBoxes;
}

namespace quilo::qt {

// Leaving the program is final: every event loop, nested ones included, ends at once, and from
// then on no window or dialog delivers anything to the player.
void QuitAllLoops(int exit_code);
bool QuitRequested();
int QuitCode();
// A new run of the main window starts: neither leaving nor ending the session.
void ResetQuit();

// The user's session is ending: the run ends with the close sequence, and nobody is left to answer.
void BeginSessionEnd();
bool SessionEnding();
// The user asked to leave while a handler waited on a stuck system call: until the handler has
// returned, waits and boxes give up at once.
void SetGivingUp(bool on);
// Whether boxes and dialogs end at once with their escape answer instead of waiting: the program
// is leaving, the session is ending, or the user gives up a stuck wait.
bool BoxesRefused();

// Deliver, unless the program is leaving.
void DeliverWhileRunning(MessageBoxes& boxes, const std::function<void()>& handler);
// Whether a delivered handler is still running: the player waits inside it, in a box, a dialog
// or a menu, and nothing from outside the window may run in its place.
bool HandlerRunning();

}  // namespace quilo::qt
