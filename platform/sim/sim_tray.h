// SimTray: the icon on a scripted desktop's tray.
#pragma once

#include <string>
#include <vector>

#include "platform/ports/tray_icon.h"
#include "platform/sim/sim_window.h"

namespace quilo::sim {

// The icon on a tray of the desktop (hasTray false: the desktop has none, or it went away).
// Its call-backs reach the window as the record's message.
class SimTray final : public TrayIcon {
 public:
  explicit SimTray(SimWindow& window) : window_(window) {}

  bool Notify(TrayRequest request, const NotifyIconRecord& record) override;
  bool IsShown() const override { return present && hasTray; }
  std::string Tip() const { return record.szTip.data(); }

  // The mouse over the shown icon.
  void Mouse(unsigned mouseMessage);
  // The desktop's tray goes away; the window is told its state again.
  void LoseTray();

  std::vector<TrayRequest> requests;
  NotifyIconRecord record;
  bool present = false;
  bool hasTray = true;

 private:
  SimWindow& window_;
};

}  // namespace quilo::sim
