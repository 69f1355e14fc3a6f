// The end of the user's session as the program hears of it: SIGTERM, SIGHUP, the session manager.
#pragma once

#include <functional>

class QCoreApplication;

namespace quilo::qt {

// From now on SIGTERM, SIGHUP and the session manager's end of the session (which Qt hands to
// the application as a Quit event) run the handler given to SetSessionEndHandler, on the
// application's thread. After the first signal, a second one ends the process at once.
void CatchSessionEnd(QCoreApplication& app);

// What the end of the session runs; while none is set, it leaves every event loop at once.
void SetSessionEndHandler(std::function<void()> handler);

}  // namespace quilo::qt
