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
// A new run of the main window starts.
void ResetQuit();

// Deliver, unless the program is leaving.
void DeliverWhileRunning(MessageBoxes& boxes, const std::function<void()>& handler);

}  // namespace quilo::qt
