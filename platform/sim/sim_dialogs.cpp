// The scripted settings and version dialogs.
#include "platform/sim/sim_dialogs.h"

#include "platform/ports/message_box.h"

namespace quilo::sim {

void SimSettingsView::SetEditText(const std::string& text) {
  edit = text;
  handler->OnEditChange(*this);
}

void SimSettingsView::Type(const std::string& text) {
  SetEditText(limit > 0 && text.size() > static_cast<std::size_t>(limit) ? text.substr(0, limit)
                                                                         : text);
}

int SimDialogs::RunSettings(SettingsDialogHandler& handler) {
  if (Leaving(owner)) return IDCANCEL;
  ++settingsRuns;
  if (failCreate) return -1;
  SimSettingsView view;
  view.handler = &handler;
  handler.OnShowWindow(view);
  if (settingsScript) settingsScript(view, handler);
  return Leaving(owner) ? IDCANCEL : view.result;
}

int SimDialogs::RunVersion() {
  if (Leaving(owner)) return IDCANCEL;
  ++versionRuns;
  return IDOK;
}

}  // namespace quilo::sim
