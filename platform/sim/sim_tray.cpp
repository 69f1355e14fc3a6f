// The scripted tray icon: its requests, the mouse over it, a tray that goes away.
#include "platform/sim/sim_tray.h"

namespace quilo::sim {

bool SimTray::Notify(TrayRequest request, const NotifyIconRecord& given) {
  requests.push_back(request);
  if (request == NIM_DELETE) {
    present = false;
    return true;
  }
  if (request == NIM_ADD) present = true;
  if (!present) return false;
  if (request == NIM_ADD) record = given;
  if (given.uFlags & NIF_TIP) record.szTip = given.szTip;
  return true;
}

void SimTray::Mouse(unsigned mouseMessage) {
  if (IsShown() && (record.uFlags & NIF_MESSAGE)) {
    window_.PostMessage(record.uCallbackMessage, record.uID, mouseMessage);
  }
}

void SimTray::LoseTray() {
  hasTray = false;
  window_.ReportState();
}

}  // namespace quilo::sim
