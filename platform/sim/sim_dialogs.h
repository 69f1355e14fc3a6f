// SimDialogs: the settings and version dialogs, played through a script.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/ports/dialogs.h"
#include "platform/sim/sim_window.h"

namespace quilo::sim {

// The settings dialog's controls as plain values: the test plays the user through a script
// that receives the view and the handler while the dialog runs.
class SimSettingsView final : public SettingsDialogView {
 public:
  void SetEditText(const std::string& text) override;
  std::string GetEditText() const override { return edit; }
  void SetSpinRange(int lower, int upper) override { range = {lower, upper}; }
  void LimitEditText(int characters) override { limit = characters; }
  void EndDialog(int result) override { this->result = result; }

  // What the user does: types text replacing the edit's (as far as the limit lets it).
  void Type(const std::string& text);

  SettingsDialogHandler* handler = nullptr;
  std::string edit;
  std::pair<int, int> range{0, 100};
  int limit = 0;
  int result = 0;
};

class SimDialogs final : public Dialogs {
 public:
  int RunSettings(SettingsDialogHandler& handler) override;
  int RunVersion() override;

  // Runs inside the settings dialog after it has been shown; it must end the dialog.
  std::function<void(SimSettingsView&, SettingsDialogHandler&)> settingsScript;
  bool failCreate = false;
  const SimWindow* owner = nullptr;
  int settingsRuns = 0;
  int versionRuns = 0;
};

}  // namespace quilo::sim
