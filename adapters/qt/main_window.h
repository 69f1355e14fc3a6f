// MainWindow, the Window and MenuBar ports on a QMainWindow.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adapters/qt/list_view.h"
#include "platform/ports/menus.h"
#include "platform/ports/window.h"
#include "platform/ports/window_handler.h"

class QEventLoop;

namespace quilo {
class MessageBoxes;
}

namespace quilo::qt {

// The player's window: the menu bar of res/menu.h above the playlist view, which the player
// places itself. Window messages reach the handler given to Run, each through Deliver with the
// boxes given to Attach.
class MainWindow final : public QMainWindow, public Window, public MenuBar {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  void Attach(MessageBoxes& boxes) { boxes_ = &boxes; }
  ListView& list() { return *list_; }
  // The action of a menu command, or null.
  QAction* action(unsigned id) const;

  // OnInitDialog, then OnShowWindow(true) with the window still hidden (the handler shows it),
  // then messages until EndDialog or PostQuit; returns the result or the exit code.
  int Run(WindowHandler& handler);
  // A command from outside the window (the desktop's media controls), delivered once control is
  // back in the event loop, so that the caller is answered before any box the command opens.
  // Refused (false) while a handler runs, so that nothing runs inside its box or dialog, and once
  // the program is leaving.
  bool DeliverCommand(unsigned id);
  // Files handed over from outside the window (a later launch, the media controls), delivered
  // once control is back in the event loop and no handler runs: while one does (a box or dialog
  // is open), they wait for it, in the order they came. Refused (false) when
  // kMaxWaitingHandOvers wait already, and once the program is leaving.
  bool DeliverOpenFiles(std::vector<std::string> names);
  // The user's session is ending: open boxes, dialogs and menus are dismissed, later ones end at
  // once, and the close sequence (OnCancel) runs as soon as no handler is running any more.
  void EndSession();

  void SetCaption(const std::string& caption) override;
  void SetIcon(int icon_id) override;
  bool IsIconic() const override { return windowState().testFlag(Qt::WindowMinimized); }
  bool IsZoomed() const override { return windowState().testFlag(Qt::WindowMaximized); }
  void ShowWindow(ShowCommand command) override;
  void SetWindowPos(ZOrder z_order, int x, int y, int cx, int cy, unsigned flags) override;
  Rect GetWindowRect() const override;
  PlacementLimits GetPlacementLimits() const override;
  void SetForeground() override;
  void Update() override { update(); }
  Point GetCursorPos() const override;
  void DragAcceptFiles(bool accept) override { setAcceptDrops(accept); }
  bool TrackPopupMenu(const PopupMenu& menu, unsigned flags, Point point) override;
  unsigned SetTimer(unsigned id, unsigned period_ms) override;
  bool KillTimer(unsigned id) override;
  void SendClose() override;
  void EndDialog(int result) override;
  void PostQuit(int exit_code) override;

  void EnableItem(unsigned id, bool enabled) override;
  void CheckItem(unsigned id, bool checked) override;

  // Posts a message of the player's own to the window, delivered once control is back in the
  // event loop: the tray's call-back WM_TRAYNOTIFY, with the icon's id and the mouse message, and
  // the point of the click where the tray gives one (GetCursorPos answers it while the message
  // is handled). Other messages are not handled.
  void PostMessage(unsigned message, unsigned wParam, unsigned lParam,
                   std::optional<QPoint> at = std::nullopt);
  // Delivers a right click on the tray icon at once, the pop-up the handler opens for it handed
  // to take instead of shown: the tray's host shows it. take is not called when the handler
  // opens none.
  void DeliverTrayPopup(unsigned message, unsigned wParam,
                        const std::function<void(const PopupMenu&)>& take);
  // A command chosen in a pop-up, delivered once control is back in the event loop.
  void PostCommand(unsigned id);
  // Tells the handler the window's state again, although it has not changed: the desktop around
  // it has (the tray holding the minimised window went away).
  void ReportState();
  // The desktop's activation token for the next raise (SetForeground): on Wayland the compositor
  // brings a window forward only when asked with one. A later launch brings its launcher's, a
  // tray host the one it gives the item for a click.
  void TakeActivationToken(const QString& token) { activationToken_ = token; }
  const QString& activationToken() const { return activationToken_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Deliver(const std::function<void(WindowHandler&)>& message);
  // Runs message once no handler runs, after the caller of the request has been answered.
  void DeliverWhenIdle(std::function<void(WindowHandler&)> message);
  // The first waiting hand-over, when no handler runs.
  void DeliverHandOver();
  void BuildMenuBar();
  void BindAccelerators();
  void SetStaysOnTop(bool on);
  QMargins FrameMargins() const;
  void Minimize();
  void ShowMinimizedSoon();
  void Maximize();
  void PlaceWantedFrame();
  void WatchForFrame();
  void ReportSize();
  void ReportMove();

  struct Reported {
    unsigned type;
    int cx;
    int cy;
    // The frame's size too: a frame that the desktop makes larger than asked (for a window
    // placed below its minimum) must be recorded although the client area stays as it was.
    int frameWidth;
    int frameHeight;
    bool operator==(const Reported&) const = default;
  };

  QWidget* central_;
  ListView* list_;
  std::map<unsigned, QAction*> actions_;
  std::map<unsigned, int> timers_;  // the player's id -> Qt's
  WindowHandler* handler_ = nullptr;
  MessageBoxes* boxes_ = nullptr;
  QEventLoop* loop_ = nullptr;
  std::optional<int> endResult_;
  bool hiddenByHandler_ = false;  // during the first show
  bool initialShow_ = false;
  bool showCommand_ = false;
  int hides_ = 0;               // SW_HIDE commands so far
  Qt::WindowStates keptState_;  // the state the window has while hidden
  // A maximise asked for before the frame was known: done once the normal frame is in place.
  bool maximizeWhenFramed_ = false;
  bool minimizedShowPending_ = false;  // see ShowMinimizedSoon
  bool popupOpen_ = false;
  bool activateWhenExposed_ = false;                                   // see SetForeground
  QString activationToken_;                                            // see SetForeground
  const std::function<void(const PopupMenu&)>* popupTaker_ = nullptr;  // see DeliverTrayPopup
  std::optional<QPoint> messagePoint_;                                 // see PostMessage
  std::optional<Reported> reportedSize_;
  std::optional<QPoint> reportedPos_;
  // The frame asked for before the desktop had framed the window: its answer until then, and
  // placed again once the frame is known (a window manager places a window it maps itself).
  std::optional<QRect> wantedFrame_;
  // The frame can become known with no event to the widget: asked again for a while after a show.
  QTimer frameWatch_;
  int frameWatchTicks_ = 0;
  QTimer sessionEnd_;  // waits for the handlers that the session's end interrupted
  // Files handed over while a handler ran, oldest first; started once the last handler returns.
  std::deque<std::vector<std::string>> waitingHandOvers_;
  QTimer handOver_;
  mutable QMargins knownMargins_;
};

}  // namespace quilo::qt
