// Captions and tooltips, the progress tick, the end of a track, previous and next.
#include "platform/base/tray_tip.h"
#include "platform/ports/media_device.h"
#include "platform/ports/message_box.h"
#include "platform/ports/window.h"
#include "playback/track_time.h"
#include "res/ids.h"
#include "res/texts.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::ShowIdleCaption() {
  const std::string& name = m_listName.empty() ? std::string(text::kNewList) : m_listName;
  m_window.SetCaption(std::string(text::kProduct) + " - " + name + " " + (m_modified ? "*" : ""));
  ModifyTrayTip(text::kProduct);
}

void CPlayerDlg::ModifyTrayTip(const std::string& tip) {
  m_nid.uFlags = NIF_TIP;
  SetTrayTip(m_nid, tip);
  m_tray.Notify(NIM_MODIFY, m_nid);
}

std::uint32_t CPlayerDlg::ElapsedSeconds() {
  const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_clock.Now()) -
                                           static_cast<std::uint32_t>(m_startTime));
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

void CPlayerDlg::OnTimer(unsigned id) {
  if (id == TIMER_PROGRESS) {
    OnProgressTick();
  } else if (id == TIMER_START_MINIMIZED) {
    OnStartMinimizedTimer();
  } else if (id == TIMER_SAVE_DEFAULTS) {
    OnSaveDefaultsTimer();
  }
}

void CPlayerDlg::OnProgressTick() {
  const std::string running = "[ " + FormatHms(ElapsedSeconds()) + " ] " + m_currentTitle;
  m_window.SetCaption(m_window.IsIconic() ? running
                                          : std::string(text::kProduct) + " - " + running);
  ModifyTrayTip(running);
  const StreamState stream = m_hMciWnd.Poll();
  if (stream == StreamState::kFailed) {
    // Nothing sounds any more: the track fails as one the device cannot play.
    StopPlayback();
    m_boxes.Show(text::kDeviceCannotPlay, text::kCaptionInternalError, MB_OK | MB_ICONWARNING);
    OnStop();
    return;
  }
  if (stream == StreamState::kEnded && !m_streamEnd) m_streamEnd = ElapsedSeconds();
  const PlayerSettings& settings = m_settingsDlg.m_settings;
  const auto gap = static_cast<std::uint32_t>(settings.gapSeconds);
  const std::uint32_t elapsed = ElapsedSeconds();
  // The first frame's rate may promise less than the file holds (VBR): a device that tells the
  // end of its stream holds the end of the track back until the gap after it has passed too.
  const bool silent =
      stream == StreamState::kUnknown || (m_streamEnd && elapsed > *m_streamEnd + gap);
  if (elapsed > m_duration + gap && silent) {
    if (settings.continuous) {
      PlayAdjacent(Adjacent::kNext);
    } else {
      StopPlayback();  // m_current keeps naming the finished track
    }
  }
}

void CPlayerDlg::PlayAdjacent(Adjacent direction) {
  StopPlayback();
  SetEntrySelected(m_current - 1, false);
  const int count = m_list.GetItemCount();
  if (direction == Adjacent::kPrevious) {
    if (--m_current < 1) m_current = count;
  } else {
    if (++m_current > count) m_current = 1;
  }
  SetEntrySelected(m_current - 1, true);
  OnPlay();
}

bool CPlayerDlg::AdjacentExists(Adjacent direction) const {
  const int count = m_list.GetItemCount();
  if (count == 0) return false;
  // Previous from past the end of a shorter list opened since would name no entry.
  return direction == Adjacent::kNext || m_current <= count + 1;
}

void CPlayerDlg::OnPrev() { PlayAdjacent(Adjacent::kPrevious); }

void CPlayerDlg::OnNext() { PlayAdjacent(Adjacent::kNext); }

}  // namespace quilo
