// The Dialogs port: the settings dialog's controls and messages, and the version box.
#pragma once

#include <string>

namespace quilo {

// The controls of the open settings dialog: the gap's edit, its up-down, and the end.
class SettingsDialogView {
 public:
  virtual ~SettingsDialogView() = default;
  virtual void SetEditText(const std::string& text) = 0;
  virtual std::string GetEditText() const = 0;
  // The up-down writes its position into the edit as decimal text and stops at the limits.
  virtual void SetSpinRange(int lower, int upper) = 0;
  virtual void LimitEditText(int characters) = 0;
  // Closes the dialog; Run returns result.
  virtual void EndDialog(int result) = 0;
};

// What the settings dialog delivers while it runs.
class SettingsDialogHandler {
 public:
  virtual ~SettingsDialogHandler() = default;
  // Each time the dialog is shown; ending it hides it without a word.
  virtual void OnShowWindow(SettingsDialogView& view) = 0;
  // The edit's text changed, by typing, by the up-down or by SetEditText.
  virtual void OnEditChange(SettingsDialogView& view) = 0;
  // The OK button or Enter; the Cancel button or Esc; the close box.
  virtual void OnOK(SettingsDialogView& view) = 0;
  virtual void OnCancel(SettingsDialogView& view) = 0;
  virtual void OnClose(SettingsDialogView& view) = 0;
};

// The two small modal dialogs. Both keep the main window's messages flowing while they run.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // IDOK or IDCANCEL as the handler ended it; -1 when the dialog could not be created.
  virtual int RunSettings(SettingsDialogHandler& handler) = 0;
  // The version box; its result is not used.
  virtual int RunVersion() = 0;
};

}  // namespace quilo
