#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/list_control.h"
#include "platform/tray_icon.h"
#include "probe/frame_header.h"
#include "probe/track_probe.h"
#include "ui/settings_dlg.h"

namespace quilo {

class Files;
class MediaDevice;
class MessageBoxes;
class Window;

// What the main window stands on: one reference per port.
struct PlayerPorts {
  Window& window;
  ListControl& list;
  MessageBoxes& boxes;
  Clock& clock;
  TrayIcon& tray;
  MediaDevice& device;
  Files& files;
};

// The running track and the current entry.
struct PlaybackState {
  unsigned m_playTimer = 0;          // the progress timer's id while a track runs, else 0
  CalendarSeconds m_startTime = 0;   // when the device accepted the play request
  std::uint32_t m_duration = 0;      // computed length in seconds
  int m_current = 0;                 // 1-based position of the current entry, 0: none
  std::string m_currentTitle;        // file-name part of the current track's path
  std::string m_currentPath;
};

// The main window: its state and every handler. The member functions are defined in the folder
// of the subsystem that owns them.
class CPlayerDlg : public PlaybackState {
 public:
  explicit CPlayerDlg(const PlayerPorts& ports);

  // Entries and selection (playlist/entries.cpp).
  int GetSelectedEntry() const;
  void SetEntrySelected(int position, bool on);
  int InsertUniqueEntry(const std::string& text, int position);
  void AppendEntry(const std::string& text);
  void RemoveAllEntries();
  void OnDelete();

  // Track probe (probe/probe_track.cpp, probe/error_prompt.cpp).
  void ProbeTrack(const std::string& path, ProbeResult& result);
  int ErrorPrompt(const std::string& message);

  // Playback (playback/).
  void OnPlay();
  void StopPlayback();
  void ShowIdleCaption();
  std::uint32_t ElapsedSeconds();
  void OnTimer(unsigned id);
  void PlayAdjacent(int direction);
  void OnPrev();
  void OnNext();
  void OnStop();

  // Menus and tray (ui/).
  void RefreshMenuState();
  void AddTrayIcon();

  ListControl& m_list;
  CSettingsDlg m_settingsDlg;
  NotifyIconRecord m_nid;
  ListItemState m_selItem;
  int m_busy = 0;
  MpegHeaderFields m_header;
  std::string m_listName;
  int m_modified = 0;

 private:
  void PlayEntry(int position);
  void OnProgressTick();
  void ModifyTrayTip(const std::string& tip);

  Window& m_window;
  MessageBoxes& m_boxes;
  Clock& m_clock;
  TrayIcon& m_tray;
  MediaDevice& m_hMciWnd;
  Files& m_files;
};

}  // namespace quilo
