// What the desktop's media controls are told: the running track, the current entry, the selection.
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::TellNowPlaying() {
  NowPlayingState now;
  now.playing = m_playTimer != 0;
  now.hasCurrent = m_current != 0;
  now.canPlay = GetSelectedEntry() != -1;
  if (now.hasCurrent) {
    now.title = m_currentTitle;
    now.path = m_currentPath;
    now.length = m_duration;
  }
  if (now == m_toldNowPlaying) return;
  m_toldNowPlaying = now;
  m_nowPlaying.Tell(now);
}

}  // namespace quilo
