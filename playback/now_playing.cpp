// What the desktop's media controls are told: the running track, the current entry, what can play.
#include "platform/base/text.h"
#include "ui/player_dlg.h"

namespace quilo {

bool CPlayerDlg::CurrentEntryExists() const {
  return m_current > 0 && m_current <= m_list.GetItemCount();
}

void CPlayerDlg::TellNowPlaying() {
  NowPlayingState now;
  now.playing = m_playTimer != 0;
  now.hasCurrent = CurrentEntryExists();
  now.canPlay = now.hasCurrent || GetSelectedEntry() != -1;
  now.canGoNext = AdjacentExists(Adjacent::kNext);
  now.canGoPrevious = AdjacentExists(Adjacent::kPrevious);
  if (now.hasCurrent) {
    // The entry itself, not the track last played: m_current moves on (next, a deletion above it)
    // before that entry has played, and a newly opened list keeps the number.
    now.path = m_list.GetItemText(m_current - 1, 0);
    now.title = FileNamePart(now.path);
    if (now.path == m_currentPath) now.length = m_duration;
  }
  if (now == m_toldNowPlaying) return;
  m_toldNowPlaying = now;
  m_nowPlaying.Tell(now);
}

}  // namespace quilo
