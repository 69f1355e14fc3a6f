// Scripted, headless stand-ins for every port, on which the behaviour tests run.
#pragma once

// They record what the player shows and asks for, answer from a script, and run on a virtual
// clock with timers fired by hand.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/bounded_files.h"
#include "platform/ports/clock.h"
#include "platform/ports/dialogs.h"
#include "platform/ports/file_dialogs.h"
#include "platform/ports/files.h"
#include "platform/ports/list_control.h"
#include "platform/ports/media_device.h"
#include "platform/ports/menus.h"
#include "platform/ports/message_box.h"
#include "platform/ports/now_playing.h"
#include "platform/ports/popup_menu.h"
#include "platform/ports/tray_icon.h"
#include "platform/ports/waiter.h"
#include "platform/ports/window.h"
#include "platform/ports/window_handler.h"
#include "platform/store/entry_store.h"
#include "ui/player_dlg.h"

namespace quilo::sim {

// A pop-up menu as the window showed it.
struct ShownPopup {
  std::vector<PopupItem> items;
  unsigned flags;
  Point point;
};

// What the user does with the next pop-up: the item chosen by its command (nothing: dismissed),
// and what happens while it is still open.
struct PopupReply {
  std::optional<unsigned> choose;
  std::function<void()> whileOpen;
};

// A window with a frame of kFrame pixels around its client area and a menu bar of kMenuBar.
// Show commands and placements change its state as a desktop would and report it back through
// the handler given to Attach, as the real window does. A message posted by a handler (a chosen
// pop-up item) arrives once that handler has returned; one posted by the desktop (the tray's
// call-back) arrives at once, also while a box is open, as the box's own loop delivers it.
class SimWindow final : public Window {
 public:
  static constexpr int kFrame = 4;
  static constexpr int kMenuBar = 20;

  // Messages go to handler, through the boundary that reports file errors in boxes.
  void Attach(WindowHandler& handler, MessageBoxes& boxes) {
    handler_ = &handler;
    boxes_ = &boxes;
  }
  // Runs one message's handler as the real window does.
  void Deliver(const std::function<void(WindowHandler&)>& message);
  // Starts the window as the desktop does: initialisation, then the first show, after which the
  // window is visible unless the handler hid it.
  void Start();

  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void SetIcon(int icon_id) override { iconId = icon_id; }
  bool IsIconic() const override { return state == SIZE_MINIMIZED; }
  bool IsZoomed() const override { return state == SIZE_MAXIMIZED; }
  void ShowWindow(ShowCommand command) override;
  void SetWindowPos(ZOrder z_order, int x, int y, int cx, int cy, unsigned flags) override;
  Rect GetWindowRect() const override;
  PlacementLimits GetPlacementLimits() const override { return limits; }
  void SetForeground() override { ++foregroundRequests; }
  void Update() override { ++updates; }
  Point GetCursorPos() const override { return cursor; }
  void DragAcceptFiles(bool accept) override { acceptsDrops = accept; }
  bool TrackPopupMenu(const PopupMenu& menu, unsigned flags, Point point) override;
  unsigned SetTimer(unsigned id, unsigned period_ms) override;
  bool KillTimer(unsigned id) override;
  void SendClose() override;
  void EndDialog(int result) override { endResult = result; }
  // As on the desktop, leaving is final: every box still open answers with its escape button,
  // and no message, box or dialog reaches the player any more.
  void PostQuit(int exit_code) override { quitCode = exit_code; }
  bool Quitting() const { return quitCode != kNoQuit; }

  // The user drags the frame to x, y or sizes it to cx × cy, as the desktop reports it.
  void UserMove(int x, int y);
  void UserResize(int cx, int cy);
  // The user drops files on the window; false when the window refuses drops now.
  bool Drop(const std::vector<std::string>& names);
  // The user presses a key in the window: FCONTROL or 0, and a virtual-key code. A key of the
  // accelerator table reaches the handler as on the desktop; false for any other key, and while a
  // handler runs (a box, dialog or pop-up of the window has the keyboard).
  bool PressKey(unsigned flags, unsigned key);
  // Files handed over from outside (a later launch, the media controls); refused (false), as on
  // the desktop, while a handler runs or once the program is leaving.
  bool OpenFiles(const std::vector<std::string>& names);
  // Queues the answer to the next pop-up. An unscripted pop-up is dismissed.
  void ChoosePopupItem(std::optional<unsigned> id, std::function<void()> whileOpen = {});
  // A message of the player's own posted to the window: the tray's call-back WM_TRAYNOTIFY, with
  // the icon's id and the mouse message. Other messages are not handled.
  void PostMessage(unsigned message, unsigned wParam, unsigned lParam);
  // Reports the state again, unchanged, as the real window does when the tray goes away.
  void ReportState() { ReportSize(); }

  const std::string& caption() const { return captions.back(); }
  bool TimerRuns(unsigned id) const { return timers.count(id) != 0; }

  std::vector<std::string> captions{""};
  std::vector<ShowCommand> shows;
  int iconId = 0;
  bool visible = false;
  unsigned state = SIZE_RESTORED;
  Rect normal{0, 0, 0, 0};          // the frame in the normal state
  Rect maximized{0, 0, 1024, 768};  // the frame when maximised
  PlacementLimits limits{{maximized}, 120, 60};
  ZOrder zOrder = ZOrder::HWND_TOP;
  int foregroundRequests = 0;
  int updates = 0;
  Point cursor{0, 0};
  bool acceptsDrops = true;
  std::vector<ShownPopup> popups;
  std::deque<PopupReply> popupReplies;
  std::map<unsigned, unsigned> timers;  // id -> period
  bool refuseTimers = false;
  bool failKill = false;
  int closeRequests = 0;
  std::function<void()> onClose;  // what a close request runs, else the handler's OnClose
  int endResult = 0;              // 0: still running
  static constexpr int kNoQuit = -100;
  int quitCode = kNoQuit;

 private:
  void SetVisible(bool shown);
  bool hiddenByHandler_ = false;
  void ChangeState(unsigned new_state);
  void ReportSize();
  // Delivered once no more than depth handlers run.
  void Post(int depth, std::function<void(WindowHandler&)> message);
  void DeliverPosted();

  struct Posted {
    int depth;
    std::function<void(WindowHandler&)> message;
  };

  WindowHandler* handler_ = nullptr;
  int depth_ = 0;  // messages being handled, nested ones included
  bool popupOpen_ = false;
  std::deque<Posted> posted_;
  MessageBoxes* boxes_ = nullptr;
};

class SimList final : public ListControl {
 public:
  int GetItemCount() const override { return store_.Count(); }
  void InsertItem(int pos, std::string_view text) override;
  void DeleteItem(int pos) override;
  void DeleteAllItems() override;
  std::string_view GetItemText(int pos, int column) const override;
  void SetItemText(int pos, int column, std::string_view text) override;
  bool ContainsItemText(std::string_view text) const override { return store_.Contains(text); }
  int GetNextSelectedItem(int start) const override;
  void SetItemState(int pos, const ListItemState& state) override;
  void InsertColumn(int column, const std::string& heading, int width) override;
  int GetColumnWidth(int column) const override { return columns.at(column).width; }
  void SetColumnWidth(int column, int width) override { columns.at(column).width = width; }
  void SetWindowPos(int x, int y, int cx, int cy) override { placement = {x, y, x + cx, y + cy}; }

  struct Column {
    std::string heading;
    int width;
  };
  std::vector<Column> columns;
  Rect placement;

  // Test helpers: the column-0 texts in order, the focused row, a click on a row.
  std::vector<std::string> Paths() const;
  int Focused() const;
  void Select(int pos);

 private:
  void ApplyState(int pos, const ListItemState& state);

  EntryStore store_;
  std::vector<unsigned> states_;
};

// A scripted answer: the button, and what happens while the box is still open.
struct BoxReply {
  int answer;
  std::function<void()> whileOpen;
};

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned style;
};

// The answer of Esc and the close box for a box of this style.
int EscapeAnswer(unsigned style);

class SimBoxes final : public MessageBoxes {
 public:
  int Show(const std::string& text, const std::string& caption, unsigned style) override;

  // Queues answers for the next boxes, in order. An unscripted box is dismissed with Esc.
  void Reply(int answer, std::function<void()> whileOpen = {});

  const SimWindow* owner = nullptr;  // the window the boxes are modal over
  std::vector<ShownBox> shown;
  std::deque<BoxReply> replies;
};

// The monotonic clock, set by the test; it may be stepped either way to show that the player
// copes with any reading.
class SimClock final : public Clock {
 public:
  ClockSeconds Now() override { return now; }
  ClockSeconds now = 1'700'000;
};

// The icon on a tray of the desktop (hasTray false: the desktop has none, or it went away).
// Its call-backs reach the window as the record's message.
class SimTray final : public TrayIcon {
 public:
  explicit SimTray(SimWindow& window) : window_(window) {}

  bool Notify(TrayRequest request, const NotifyIconRecord& record) override;
  bool IsShown() const override { return present && hasTray; }
  std::string Tip() const { return record.szTip.data(); }

  // The mouse over the shown icon.
  void Mouse(unsigned mouseMessage);
  // The desktop's tray goes away; the window is told its state again.
  void LoseTray();

  std::vector<TrayRequest> requests;
  NotifyIconRecord record;
  bool present = false;
  bool hasTray = true;

 private:
  SimWindow& window_;
};

// A device that plays on the scripted clock. It can tell the end of a file's stream only when it
// was told the stream's real length, and a stream's failure only when it was told when it fails;
// otherwise it cannot tell (kUnknown), as a device without that news.
class SimDevice final : public MediaDevice {
 public:
  explicit SimDevice(const SimClock& clock) : clock_(clock) {}

  void Create() override { log.push_back("create"); }
  void Destroy() override { log.push_back("destroy"); }
  int Open(const std::string& path) override;
  int Play() override;
  void Stop() override;
  void Close() override;
  StreamState Poll() override;

  std::vector<std::string> log;
  int openResult = 0;
  int playResult = 0;
  std::map<std::string, ClockSeconds> lengths;   // path -> how long its stream really plays
  std::map<std::string, ClockSeconds> failures;  // path -> when after Play its stream breaks off

 private:
  const SimClock& clock_;
  std::string open_;
  std::optional<ClockSeconds> playedAt_;  // while playing
};

// Files held in memory. A file can be made to vanish after some opens, to fail reads at a
// position, to report a size other than its bytes', or to hang in every read as a file on a
// share that stopped answering does: the read returns only when the files are released.
class SimFiles final : public Files {
 public:
  struct File {
    std::string bytes;
    int opensLeft = -1;                         // -1: any number
    std::optional<std::uint64_t> failReadAt;    // a read touching this offset fails
    std::optional<std::uint64_t> reportedSize;  // what the status says instead of the length
    bool readsHang = false;
  };

  SimFiles() = default;
  ~SimFiles() override { ReleaseHungReads(); }
  SimFiles(const SimFiles&) = delete;
  SimFiles& operator=(const SimFiles&) = delete;

  // Lets every hung read return, with nothing read.
  void ReleaseHungReads();

  std::optional<FileStatus> GetStatus(const std::string& path) override;
  std::unique_ptr<BinaryFile> OpenRead(const std::string& path) override;

  File& Add(const std::string& path, std::string bytes);

  std::map<std::string, File> files;
  std::set<std::string> folders;  // exist, but cannot be opened as files

  // What hung reads wait on; shared with them, as they may outlive the files.
  struct Release {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  };

 private:
  std::shared_ptr<Release> release_ = std::make_shared<Release>();
};

// The window's wait for work on another thread, as the desktop's: it gives up after its bound, and
// once a wait has outlasted the quiet moment it runs whileWaiting, the messages the window
// delivers meanwhile. A window that is leaving waits no further.
class SimWaiter final : public Waiter {
 public:
  bool Wait(Completion& done, std::chrono::milliseconds bound) override;

  std::optional<std::chrono::milliseconds> bound;  // instead of the one asked for
  std::deque<std::function<void()>> whileWaiting;
  int longWaits = 0;  // waits that outlasted the quiet moment
  const SimWindow* owner = nullptr;
};

class SimMenuBar final : public MenuBar {
 public:
  void EnableItem(unsigned id, bool enabled) override { this->enabled[id] = enabled; }
  void CheckItem(unsigned id, bool checked) override { this->checked[id] = checked; }

  std::map<unsigned, bool> enabled;
  std::map<unsigned, bool> checked;
};

// File dialogs answered from a script: the chosen path (its name is the part after the last
// '/'), or nothing for Cancel; an answer may first act while the dialog is open.
class SimFileDialogs final : public FileDialogs {
 public:
  std::optional<ChosenFile> Show(const FileDialogRequest& request) override;
  void Choose(std::optional<std::string> path, std::function<void()> whileOpen = {});

  const SimWindow* owner = nullptr;
  std::vector<FileDialogRequest> shown;
  std::deque<std::pair<std::optional<std::string>, std::function<void()>>> answers;
};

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

// Keeps every state the player tells, in order.
class SimNowPlaying final : public NowPlaying {
 public:
  void Tell(const NowPlayingState& state) override { told.push_back(state); }

  std::vector<NowPlayingState> told;
};

// Every port, and a player window standing on them.
struct SimPlatform {
  SimPlatform() { boxes.owner = fileDialogs.owner = dialogs.owner = waiter.owner = &window; }
  SimPlatform(const SimPlatform&) = delete;
  SimPlatform& operator=(const SimPlatform&) = delete;

  SimWindow window;
  SimList list;
  SimMenuBar menuBar;
  SimBoxes boxes;
  SimFileDialogs fileDialogs;
  SimDialogs dialogs;
  SimClock clock;
  SimTray tray{window};
  SimDevice device{clock};
  SimFiles files;
  SimWaiter waiter;
  BoundedFiles boundedFiles{files, waiter};  // what the player reads files through
  SimNowPlaying nowPlaying;

  // exe names the running program; its settings file lies beside it, or in config_home when it
  // cannot or the program is installed.
  PlayerPorts Ports(const std::string& exe = "/nonexistent/quilo",
                    const std::string& config_home = "", bool installed = false) {
    return {window, list,   menuBar,      boxes,      fileDialogs, dialogs,     clock,
            tray,   device, boundedFiles, nowPlaying, exe,         config_home, installed};
  }
};

}  // namespace quilo::sim
