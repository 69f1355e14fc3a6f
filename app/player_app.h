// CPlayerApp, the application object that owns the single-instance guard.
#pragma once

#include "app/instance_guard.h"

namespace quilo {

// The application: takes the single-instance guard, runs the main window for as long as the
// user keeps it open, and reports failure so that nothing else runs after it.
class CPlayerApp {
 public:
  // Always false: the program ends when the window's run does.
  bool InitInstance();

  InstanceGuard m_guard;
};

}  // namespace quilo
