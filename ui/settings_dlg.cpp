// CSettingsDlg's handlers: the gap shown, edited, kept or put back.
#include "ui/settings_dlg.h"

#include <string>

#include "platform/ports/message_box.h"
#include "res/dialogs.h"
#include "settings/settings_file.h"

namespace quilo {

void CSettingsDlg::OnShowWindow(SettingsDialogView& view) {
  // Still inactive here, so the change this text raises leaves the record alone.
  view.SetEditText(std::to_string(m_settings.gapSeconds));
  view.SetSpinRange(dialog::kLowestGap, dialog::kHighestGap);
  view.LimitEditText(dialog::kGapDigits);
  m_active = 1;
}

void CSettingsDlg::OnEditChange(SettingsDialogView& view) {
  if (m_active) m_settings.gapSeconds = ReadNumber(view.GetEditText());
}

void CSettingsDlg::OnOK(SettingsDialogView& view) {
  m_active = 0;
  view.EndDialog(IDOK);
}

void CSettingsDlg::OnCancel(SettingsDialogView& view) {
  m_active = 0;
  view.EndDialog(IDCANCEL);
}

// The close box cancels.
void CSettingsDlg::OnClose(SettingsDialogView& view) { OnCancel(view); }

}  // namespace quilo
