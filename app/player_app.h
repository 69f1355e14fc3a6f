// CPlayerApp, the application object that owns the single-instance guard.
#pragma once

#include <string>
#include <vector>

#include "app/instance_guard.h"

namespace quilo {

// The application: takes the single-instance guard, runs the main window for as long as the
// user keeps it open, and reports failure so that nothing else runs after it.
class CPlayerApp {
 public:
  // Always false: the program ends when the window's run does. The launch's files (m_launch)
  // are added and played, here or by the instance that runs; Qt, started only when this is the
  // one instance, is given m_qtArguments.
  bool InitInstance();
  // What the process ends with: 0, or 1 when a request could not be handed over. Without a
  // display the process has ended while Qt started (status 1).
  int ExitCode() const { return m_guard.exitCode(); }

  InstanceGuard m_guard;
  LaunchRequest m_launch;
  std::vector<std::string> m_qtArguments;
};

}  // namespace quilo
