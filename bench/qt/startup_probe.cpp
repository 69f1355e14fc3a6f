// Starts a program and reports when its first top-level window is mapped on the X server and
// how much memory it holds once idle, then ends it with SIGTERM.
//
//   quilo_startup_probe [--idle-ms N] [--timeout-ms N] -- PROGRAM [ARGS...]
//
// Prints one line: map_ms=... cpu_ms=... rss_kib=... anon_kib=... file_kib=... hwm_kib=... exit=...
// end_ms=... start_s=... map_s=... (the last two on CLOCK_MONOTONIC, to line up with `perf record
// -k mono`). The clock starts just before fork; the map is the MapNotify of a window created by the
// child (its _NET_WM_PID), seen through SubstructureNotify on the root and StructureNotify on the
// window itself, so it is caught with or without a reparenting window manager. cpu_ms is the CPU
// time the program's threads had used at the map: less disturbed by other load than map_ms.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

double NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Windows can vanish between an event and a query about them; that is not an error here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* display, Window window) {
  static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32 && count == 1) {
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data) XFree(data);
  return pid;
}

std::map<std::string, long> ProcStatus(pid_t pid) {
  std::map<std::string, long> fields;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || line.find("kB") == std::string::npos) continue;
    fields[line.substr(0, colon)] = std::atol(line.c_str() + colon + 1);
  }
  return fields;
}

// CPU time the process's threads have run so far, in ms (the first field of each schedstat).
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = ::opendir(tasks.c_str());
  if (!dir) return -1;
  double ns = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
    double run = 0;
    if (in >> run) ns += run;
  }
  ::closedir(dir);
  return ns / 1e6;
}

// Waits for the child to end, up to limit ms; -1 when it did not.
int WaitExit(pid_t pid, double limitMs, bool* signalled) {
  const double start = NowMs();
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      *signalled = WIFSIGNALED(status);
      return WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    }
    if (NowMs() - start > limitMs) return -1;
    ::usleep(2000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int idleMs = 1500;
  int timeoutMs = 15000;
  int arg = 1;
  for (; arg < argc; ++arg) {
    if (std::strcmp(argv[arg], "--") == 0) {
      ++arg;
      break;
    }
    if (std::strcmp(argv[arg], "--idle-ms") == 0 && arg + 1 < argc) {
      idleMs = std::atoi(argv[++arg]);
    } else if (std::strcmp(argv[arg], "--timeout-ms") == 0 && arg + 1 < argc) {
      timeoutMs = std::atoi(argv[++arg]);
    } else {
      break;
    }
  }
  if (arg >= argc) {
    std::fprintf(stderr, "usage: %s [--idle-ms N] [--timeout-ms N] -- PROGRAM [ARGS...]\n",
                 argv[0]);
    return 2;
  }

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  const int xfd = ConnectionNumber(display);
  ::fcntl(xfd, F_SETFD, FD_CLOEXEC);

  const double start = NowMs();
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::execv(argv[arg], argv + arg);
    std::perror("startup_probe: exec");
    ::_exit(127);
  }

  std::set<Window> created;  // top-level windows created since the start, not override-redirect
  double mappedAt = -1;
  double cpuAtMap = -1;
  bool childGone = false;
  while (mappedAt < 0 && !childGone) {
    while (XPending(display) && mappedAt < 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
          !event.xcreatewindow.override_redirect) {
        const Window window = event.xcreatewindow.window;
        created.insert(window);
        XSelectInput(display, window, StructureNotifyMask);
        // Mapped before the selection took effect: the root's event covers that case.
      } else if (event.type == MapNotify && created.count(event.xmap.window)) {
        const double at = NowMs();
        if (WindowPid(display, event.xmap.window) == child) {
          mappedAt = at;
          cpuAtMap = CpuMs(child);
        }
      }
    }
    if (mappedAt >= 0) break;
    if (NowMs() - start > timeoutMs) break;
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      childGone = true;
      break;
    }
    pollfd fd{xfd, POLLIN, 0};
    ::poll(&fd, 1, 5);
  }

  if (mappedAt < 0) {
    std::fprintf(stderr, "startup_probe: no window mapped (%s)\n",
                 childGone ? "program ended" : "timeout");
    if (!childGone) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    return 1;
  }

  // Idle: keep draining the connection so that nothing on our side can hold the server up.
  const double idleEnd = mappedAt + idleMs;
  while (NowMs() < idleEnd) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
    pollfd fd{xfd, POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(std::max(1.0, idleEnd - NowMs())));
  }
  auto status = ProcStatus(child);

  const double termAt = NowMs();
  ::kill(child, SIGTERM);
  bool signalled = false;
  int code = WaitExit(child, 5000, &signalled);
  const double endMs = NowMs() - termAt;
  if (code < 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  std::printf(
      "map_ms=%.2f cpu_ms=%.2f rss_kib=%ld anon_kib=%ld file_kib=%ld hwm_kib=%ld exit=%s%d "
      "end_ms=%.1f "
      "start_s=%.6f "
      "map_s=%.6f\n",
      mappedAt - start, cpuAtMap, status["VmRSS"], status["RssAnon"], status["RssFile"],
      status["VmHWM"], code < 0 ? "hung" : (signalled ? "sig" : ""), code < 0 ? 0 : code, endMs,
      start / 1e3, mappedAt / 1e3);
  XCloseDisplay(display);
  return code < 0 ? 1 : 0;
}
