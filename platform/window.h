#pragma once

#include <string>

namespace quilo {

// The main window as the player's rules see it.
class Window {
 public:
  virtual ~Window() = default;

  virtual void SetCaption(const std::string& caption) = 0;
  // Minimised (iconic) and maximised (zoomed).
  virtual bool IsIconic() const = 0;
  virtual bool IsZoomed() const = 0;

  // Starts (or restarts) the window's timer with this id; its ticks arrive as OnTimer(id) on the
  // window's thread, also inside modal boxes. Returns id, or 0 when the system refuses.
  virtual unsigned SetTimer(unsigned id, unsigned period_ms) = 0;
  // Stops the timer; false when no such timer runs.
  virtual bool KillTimer(unsigned id) = 0;

  // Delivers a close request to the window now, as the close box would, and returns when its
  // handling has finished.
  virtual void SendClose() = 0;
};

}  // namespace quilo
