// CPlayerDlg, the main window object: its ports, its state and every handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/player_ports.h"
#include "platform/base/popup_menu.h"
#include "platform/base/worker.h"
#include "platform/ports/clock.h"
#include "platform/ports/list_control.h"
#include "platform/ports/now_playing.h"
#include "platform/ports/tray_icon.h"
#include "platform/ports/window_handler.h"
#include "ui/settings_dlg.h"

namespace quilo {

class Completion;
class Dialogs;
class FileDialogs;
class Files;
struct FileJobState;
class Lease;
class MediaDevice;
class MenuBar;
class MessageBoxes;
class TextFiles;
class Window;
struct ChosenFile;

// The running track and the current entry.
struct PlaybackState {
  unsigned m_playTimer = 0;      // the progress timer's id while a track runs, else 0
  ClockSeconds m_startTime = 0;  // when the device accepted the play request
  std::uint32_t m_duration = 0;  // computed length in seconds
  int m_current = 0;             // 1-based position of the current entry, 0: none
  std::string m_currentTitle;    // file-name part of the current track's path
  std::string m_currentPath;
  // The elapsed seconds at the tick that found the device's stream ended, once one has.
  std::optional<std::uint32_t> m_streamEnd;
};

// What the unsaved-changes question ended with.
enum class SaveChangesAnswer : int {
  kSaveAsRan = 0,  // Yes: the save-as dialog ran, confirmed or not
  kNo = 1,
  kCancel = 2,    // also Esc and the close box
  kNotAsked = 3,  // the list had no changes (or the box gave another answer)
};

// Which neighbour of the current entry previous and next play.
enum class Adjacent : int { kPrevious = 0, kNext = 1 };

// The main window: its state and every handler. The member functions are defined in the folder
// of the subsystem that owns them.
class CPlayerDlg final : public WindowHandler, public PlaybackState {
 public:
  explicit CPlayerDlg(const PlayerPorts& ports);
  ~CPlayerDlg() override;
  CPlayerDlg(const CPlayerDlg&) = delete;
  CPlayerDlg& operator=(const CPlayerDlg&) = delete;

  // Window life (ui/window_life.cpp) and placement (ui/window_placement.cpp).
  void OnInitDialog() override;
  void OnShowWindow(bool show) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void OnMove() override;
  void OnClose() override;
  void OnOK() override;
  void OnCancel() override;
  void OnKeyUp(unsigned key) override;
  void OnListClick() override;
  void OnListDblClk() override;
  void OnHeaderEndTrack() override;
  // The timers (playback/progress.cpp).
  void OnTimer(unsigned id) override;
  // Commands by id, from the menus, the keys and the media controls (ui/commands.cpp).
  void OnCommand(unsigned id) override;
  bool OnAccelerator(unsigned id) override;
  void OnRemoteCommand(unsigned id) override;
  // The tray icon (ui/tray.cpp) and the list's pop-up (ui/popups.cpp).
  void OnTrayNotify(unsigned iconId, unsigned mouseMessage) override;
  void OnContextMenu(int control, Point point) override;
  // Dropped files and files given to the program (playlist/dropped_files.cpp).
  void OnDropFiles(const std::vector<std::string>& names) override;
  void OnOpenFiles(const std::vector<std::string>& names) override;

  // Entries and selection (playlist/entries.cpp).
  int GetSelectedEntry() const;
  void SetEntrySelected(int position, bool on);
  int InsertUniqueEntry(const std::string& text, int position);
  void AppendEntry(const std::string& text);
  void RemoveAllEntries();
  void OnDelete();

  // Playlist files and list commands (playlist/list_files.cpp, playlist/list_commands.cpp).
  SaveChangesAnswer PromptSaveChanges();
  int ConfirmClearList();
  void OpenList(bool replace);
  // raw: the list is being replaced, and every line is appended as it is; otherwise a line is
  // added unless it is empty or already listed, and the result says whether one was.
  int ReadListFile(const std::string& path, bool raw);
  void WriteListFile();
  void OnListNew();
  void OnListOpen();
  void OnListOpenAdd();
  void OnListSave();
  void OnListSaveAs();
  void OnAddFile();
  void OnDeleteAll();

  // The error prompt of the track probe (probe/error_prompt.cpp).
  int ErrorPrompt(const std::string& message);

  // Playback (playback/).
  void OnPlay();
  void StopPlayback();
  void ShowIdleCaption();
  std::uint32_t ElapsedSeconds();
  void PlayAdjacent(Adjacent direction);
  // Whether PlayAdjacent would reach an entry of the list.
  bool AdjacentExists(Adjacent direction) const;
  void OnPrev();
  void OnNext();
  void OnStop();
  // Tells the now-playing port the state, when it differs from what it was told last.
  void TellNowPlaying();
  // Whether m_current names an entry of the list (opening a shorter list can leave it past the
  // end).
  bool CurrentEntryExists() const;

  // The settings file (ui/settings_io.cpp) and the two dialogs (ui/dialog_commands.cpp).
  void LoadSettings();
  void SaveSettings();
  void OnSettings();
  void OnVersion();

  // Menus, the shell's own commands and the tray (ui/).
  void RefreshMenuState();
  // Whether the command may run now: false exactly while RefreshMenuState would gray its item.
  bool IsCommandEnabled(unsigned id) const;
  // The states the command table's rules read (ui/menu_state.cpp).
  bool HasListName() const;
  bool HasEntries() const;
  bool HasSelection() const;
  bool HasCurrent() const;
  bool IsContinuous() const;
  bool IsTopMost() const;
  int GetPreviousEntry() const;
  int GetNextEntry() const;
  // The item text naming the entry at index: "label - [file name]", cut to size - 1 bytes at a
  // character boundary.
  std::string FormatEntryLabel(const std::string& label, int index, std::size_t size) const;
  void OnTopMost();
  void OnContinuous();
  void OnExit();
  void AddTrayIcon();

  ListControl& m_list;
  PopupMenu m_popup;  // both pop-ups, built afresh each time one opens
  CSettingsDlg m_settingsDlg;
  std::string m_iniPath;
  int m_firstShow = 1;  // until the first show has placed the window
  int m_holdState = 1;  // while 1, size changes do not record the window state
  NotifyIconRecord m_nid;
  ListItemState m_selItem;
  int m_busy = 0;
  std::string m_lastAddPath;
  std::string m_listName;
  std::string m_listPath;
  int m_modified = 0;
  int m_closeAsked = 0;  // while the close question is open

 private:
  // Every insert goes through here, so that m_current keeps naming the same track.
  void InsertEntry(const std::string& text, int position);
  void PlayEntry(int position);
  // The player's own text files, handled on their worker (ui/file_work.cpp). RunFileJob runs
  // job there while the window waits for it, painting, its input held off; the bound counts from
  // the job's last step. What the job was lent it may use until RunFileJob returns. Rethrows what
  // the job throws, and throws FileError with ETIMEDOUT for the path when the job did not end
  // within the bound or the wait was given up. finish: Waiter::WaitToFinish.
  using FileWork = std::function<void(TextFiles& files, Lease& lent, Completion& progress)>;
  struct FileJob {
    std::string path;
    Worker::Job job;
    std::shared_ptr<FileJobState> state;
  };
  void RunFileJob(const std::string& path, FileWork work, bool finish = false);
  // RunFileJob in two halves: the job starts, and the window goes on until it awaits it.
  FileJob StartFileJob(const std::string& path, FileWork work);
  void AwaitFileJob(const FileJob& job, bool finish = false);
  bool FileExists(const std::string& path);
  // The job that writes lines into the settings file.
  FileWork SettingsWriter(std::vector<std::string> lines) const;
  void OnSaveDefaultsTimer();
  void OnProgressTick();
  void OnStartMinimizedTimer();
  void ModifyTrayTip(const std::string& tip);
  std::optional<ChosenFile> ChoosePlaylist(bool save);
  void FirstShow();
  void BuildPopup(std::span<const unsigned> layout, bool tray);
  void EmptyPopup();
  void ShowTrayPopup();

  Window& m_window;
  MenuBar& m_menuBar;
  MessageBoxes& m_boxes;
  FileDialogs& m_fileDialogs;
  Dialogs& m_dialogs;
  Clock& m_clock;
  TrayIcon& m_tray;
  MediaDevice& m_hMciWnd;
  Files& m_files;
  TextFiles& m_textFiles;
  Worker m_textWorker;  // the text files' calls, one job at a time
  // The write of the settings file that the first show started when it found none, until the
  // window has awaited it.
  std::optional<FileJob> m_firstSettings;
  NowPlaying& m_nowPlaying;
  NowPlayingState m_toldNowPlaying;
  std::string m_executablePath;
  std::string m_configHome;
  bool m_installed;
};

}  // namespace quilo
