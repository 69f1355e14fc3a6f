#include <utility>

#include "platform/base/file_error.h"
#include "platform/base/text.h"
#include "platform/ports/files.h"
#include "platform/ports/media_device.h"
#include "platform/ports/message_box.h"
#include "platform/ports/window.h"
#include "playback/track_time.h"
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
  const std::string path = m_list.GetItemText(p, 0);
  const auto status = m_files.GetStatus(path);
  if (!status) {
    ErrorPrompt(text::kPlayFileNotFound);
    return;
  }
  ProbeResult result;
  result.dataSize = status->size;
  ProbeTrack(path, result);
  if (result.kind >= PROBE_BROKEN) return;  // the probe has prompted already
  const auto header = ReadFrameHeader(m_files, path, result, status->size);
  if (!header) return;
  m_header = DecodeFrameHeader(header->bytes);
  const std::int32_t rate = LookupBitrate(m_header);
  if (!IsPlayableHeader(m_header, rate)) {
    ErrorPrompt(text::kNotLayer3File);
    return;
  }
  m_duration = TrackSeconds(header->size, rate);
  m_list.SetItemText(p, 1, FormatHms(m_duration));
  m_list.SetItemText(p, 2, FormatBitRate(rate));
  m_current = p + 1;
  m_currentPath = path;
  m_currentTitle = FileNamePart(path);
  // A path has no short form here: the device gets the path itself.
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
  m_playTimer = m_window.SetTimer(TIMER_PROGRESS, kProgressPeriodMs);
}

void CPlayerDlg::StopPlayback() {
  ShowIdleCaption();
  if (m_playTimer == 0) return;
  m_hMciWnd.Stop();
  m_hMciWnd.Close();
  // Cleared before the kill: the close that a failed kill requests stops playback once more,
  // and that nested call must find nothing left to stop.
  const unsigned timer = std::exchange(m_playTimer, 0);
  TellNowPlaying();
  if (!m_window.KillTimer(timer)) {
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
