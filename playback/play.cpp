// The play command: the probe steps, the columns, the device's open and play, and stopping.
#include <utility>

#include "platform/base/file_error.h"
#include "platform/base/text.h"
#include "platform/ports/media_device.h"
#include "platform/ports/message_box.h"
#include "platform/ports/window.h"
#include "playback/track_time.h"
#include "probe/track_check.h"
#include "res/ids.h"
#include "res/texts.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::OnPlay() {
  const int p = GetSelectedEntry();
  StopPlayback();
  RefreshMenuState();
  // A second play arriving through a box of the first one only stops and refreshes.
  if (m_busy) return;
  m_busy = 1;
  if (p != -1) {
    try {
      PlayEntry(p);
    } catch (const FileError& error) {
      ShowFileError(m_boxes, error);
    }
  }
  m_busy = 0;
  RefreshMenuState();
}

void CPlayerDlg::PlayEntry(int p) {
  const std::string path(m_list.GetItemText(p, 0));
  TrackFindings found;
  // The box of a refusal is shown inside the check, the walk's while the file is open.
  const TrackVerdict verdict = CheckTrack(
      m_files, path, [this](const char* message) { ErrorPrompt(message); }, found);
  if (verdict != TrackVerdict::kPlayable) return;
  m_duration = found.seconds;
  m_list.SetItemText(p, 1, FormatHms(m_duration));
  m_list.SetItemText(p, 2, FormatBitRate(found.rate));
  m_current = p + 1;
  m_currentPath = path;
  m_currentTitle = FileNamePart(path);
  // The device opens the entry's own path, its bytes as they are.
  if (m_hMciWnd.Open(path) != 0) {
    m_boxes.Show(text::kDeviceCannotOpen, text::kCaptionInternalError, MB_OK | MB_ICONWARNING);
    OnStop();
    return;
  }
  if (m_hMciWnd.Play() != 0) {
    m_boxes.Show(text::kDeviceCannotPlay, text::kCaptionInternalError, MB_OK | MB_ICONWARNING);
    OnStop();
    return;
  }
  m_startTime = m_clock.Now();
  m_streamEnd.reset();
  m_playTimer = m_window.SetTimer(TIMER_PROGRESS, kProgressPeriodMs);
}

void CPlayerDlg::StopPlayback() {
  ShowIdleCaption();
  if (m_playTimer == 0) return;
  // Cleared and killed before the device is asked: the window runs on while the device answers
  // (no tick may come meanwhile), and the close that a failed kill requests stops playback once
  // more, which must find nothing left to stop. Busy keeps a play out of that wait.
  const unsigned timer = std::exchange(m_playTimer, 0);
  const bool killed = m_window.KillTimer(timer);
  const int busy = std::exchange(m_busy, 1);
  m_hMciWnd.Stop();
  m_hMciWnd.Close();
  m_busy = busy;
  TellNowPlaying();
  if (!killed) {
    m_boxes.Show(text::kTimerError, text::kCaptionError, MB_OK | MB_ICONERROR);
    m_window.SendClose();
  }
}

void CPlayerDlg::OnStop() {
  m_current = 0;
  StopPlayback();
  RefreshMenuState();
}

}  // namespace quilo
