// The playlist view with a long list: entries inserted through the ListControl port at the end,
// as a playlist Open does, then shown, scrolled to the end and the last entry selected.
//
//   quilo_list_view_bench [--entries N]
//
// Prints one line of key=value figures (times in ms, memory in KiB and bytes per entry).
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/ports/list_control.h"
#include "platform/qt/desktop.h"
#include "platform/qt/look.h"
#include "res/dialogs.h"

namespace {

long RssKib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Notes that the watched widget received a paint event. The event is handled inside the
// processEvents call that delivered it, so when that call returns the painting is done.
class PaintWatch final : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Runs the event loop until the watched widget has painted; the time since start, or -1.
double UntilPainted(PaintWatch& watch, const QElapsedTimer& start) {
  while (!watch.painted && start.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return watch.painted ? static_cast<double>(start.nsecsElapsed()) / 1e6 : -1;
}

// "/home/user/Music/Artist Name/Album Title/track-0000123.mp3": 58 bytes for every n below 10^7.
std::string PathFor(int n) {
  char path[96];
  std::snprintf(path, sizeof path, "/home/user/Music/Artist Name/Album Title/track-%07d.mp3", n);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  int entries = 100000;
  for (int arg = 1; arg + 1 < argc; ++arg) {
    if (std::strcmp(argv[arg], "--entries") == 0) entries = std::atoi(argv[++arg]);
  }

  QApplication app(argc, argv);
  quilo::qt::ApplyDesktopLook(app);
  // Keeps WaitForMoreEvents from sleeping past a deadline when no event comes.
  QTimer tick;
  tick.start(2);

  quilo::qt::QtDesktop desktop;
  quilo::qt::MainWindow& window = desktop.mainWindow();
  quilo::ListControl& list = desktop.list();
  quilo::qt::ListView& view = desktop.mainWindow().list();
  // As the player's OnInitDialog and OnSize do.
  list.InsertColumn(0, quilo::dialog::kColumnFileName, 320);
  list.InsertColumn(1, quilo::dialog::kColumnTime, 64);
  list.InsertColumn(2, quilo::dialog::kColumnBitRate, 64);
  list.SetWindowPos(0, 0, window.width(), window.height() - window.menuBar()->sizeHint().height());
  view.setFocus();
  PaintWatch watch;
  view.viewport()->installEventFilter(&watch);

  const std::string sample = PathFor(entries > 0 ? entries - 1 : 0);
  const long rssBefore = RssKib();
  QElapsedTimer clock;
  clock.start();
  for (int n = 0; n < entries; ++n) list.InsertItem(list.GetItemCount(), PathFor(n));
  const double insertMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  const long rssInserted = RssKib();

  clock.start();
  window.show();
  const double showMs = UntilPainted(watch, clock);
  const long rssShown = RssKib();

  // An empty list has nothing to scroll and would never repaint.
  double scrollMs = 0;
  if (entries > 0) {
    watch.painted = false;
    clock.start();
    view.scrollToBottom();
    scrollMs = UntilPainted(watch, clock);
  }
  const QScrollBar& bar = *view.verticalScrollBar();
  const bool atEnd = bar.value() == bar.maximum();

  watch.painted = false;
  clock.start();
  if (entries > 0) {
    list.SetItemState(entries - 1, {quilo::LVIS_SELECTED | quilo::LVIS_FOCUSED,
                                    quilo::LVIS_SELECTED | quilo::LVIS_FOCUSED});
  } else {
    view.viewport()->update();  // nothing to select: the same repaint, for the baseline
  }
  const double selectMs = UntilPainted(watch, clock);
  const long rssSelected = RssKib();
  const bool lastSelected = entries > 0 && list.GetNextSelectedItem(entries - 2) == entries - 1;

  // The same list filled again while the window is shown, as a real Open on a running player.
  double shownInsertMs = 0;
  double shownInsertPaintMs = 0;
  if (entries > 0) {
    list.DeleteAllItems();
    watch.painted = false;
    clock.start();
    UntilPainted(watch, clock);
    watch.painted = false;
    clock.start();
    for (int n = 0; n < entries; ++n) list.InsertItem(list.GetItemCount(), PathFor(n));
    shownInsertMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    shownInsertPaintMs = UntilPainted(watch, clock);
  }

  const double per = entries > 0 ? 1024.0 / entries : 0;
  std::printf(
      "platform=%s entries=%d path_bytes=%zu insert_ms=%.2f show_paint_ms=%.2f scroll_end_ms=%.2f "
      "select_last_ms=%.2f last_selected=%d scrollbar_at_end=%d shown_insert_ms=%.2f "
      "shown_insert_paint_ms=%.2f rss_before_kib=%ld rss_inserted_kib=%ld rss_shown_kib=%ld "
      "rss_selected_kib=%ld bytes_per_entry_inserted=%.1f bytes_per_entry_shown=%.1f\n",
      qPrintable(QGuiApplication::platformName()), entries, sample.size(), insertMs, showMs,
      scrollMs, selectMs, lastSelected ? 1 : 0, atEnd ? 1 : 0, shownInsertMs, shownInsertPaintMs,
      rssBefore, rssInserted, rssShown, rssSelected,
      static_cast<double>(rssInserted - rssBefore) * per,
      static_cast<double>(rssSelected - rssBefore) * per);
  return 0;
}
