"""A private desktop session for end-to-end runs of the real player.

Each run gets its own folder holding a copy of the player (its settings file lies beside the
executable), a fresh home and runtime folder, and a window manager on the display that
xvfb-run gave the test. Used as a context manager, it prints what every process of the run wrote
when the run fails, and ends them all.
"""

import os
import shutil
import subprocess
import tempfile
import time


class Desktop:
    def __init__(self, player, window_manager=True, output_tail=None):
        self.output_tail = output_tail  # how much of each process's output a failure shows
        self.root = tempfile.mkdtemp(prefix="quilo-e2e-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        os.chmod(self.runtime, 0o700)
        self.player = os.path.join(self.root, "bin", "quilo")
        os.makedirs(os.path.dirname(self.player))
        shutil.copy2(player, self.player)
        # The media device's module goes with the program.
        shutil.copy2(os.path.join(os.path.dirname(player), "libquilo-gst.so"),
                     os.path.dirname(self.player))
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"), LANG="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.processes = []
        self.wm = None
        if window_manager:
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        try:
            if kind is not None:
                self.show_output()
        finally:
            self.close()

    @property
    def ini(self):
        return self.player + ".ini"

    def start(self, program=None, *args, env=None):
        """Starts the player, or program with args; env replaces variables of the session (None
        removes one)."""
        changed = dict(self.env)
        for name, value in (env or {}).items():
            if value is None:
                changed.pop(name, None)
            else:
                changed[name] = value
        process = subprocess.Popen([program or self.player, *args], env=changed,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def start_tray(self):
        """Starts trayer, an XEmbed tray, across the top right and waits for its panel."""
        tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                                 "pixel", "--width", "120", "--heighttype", "pixel", "--height",
                                 "24"], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.processes.append(tray)
        wait(lambda: self.xdotool("search", "--onlyvisible", "--class", "trayer", check=False),
             20, "the tray's panel")
        return tray

    def copy_tracks(self, fixture, folder, names):
        """Copies of the fixture under the names given (sub-folders made as needed) in folder;
        their paths."""
        tracks = [os.path.join(folder, name) for name in names]
        for track in tracks:
            os.makedirs(os.path.dirname(track), exist_ok=True)
            shutil.copy(fixture, track)
        return tracks

    def choose_file(self, window, menu, item, path):
        """Opens the file dialog from the window's menu (alt+menu, then item) and picks path."""
        self.xdotool("windowactivate", "--sync", window)
        self.xdotool("key", "--clearmodifiers", "alt+" + menu)
        self.xdotool("key", item)
        dialog = self.wait_window("^開く$")  # Qt's own title of an open dialog
        self.xdotool("windowactivate", "--sync", dialog, check=False)
        self.xdotool("type", "--delay", "20", path)
        self.xdotool("key", "Return")

    def add_and_play(self, window, track):
        """Adds track to the new list with Add file (Edit, then I) and plays it with Down and
        Return, as a user does."""
        self.choose_file(window, "e", "i", track)
        wait(lambda: self.title(window) == "Quilo - NewList *", 20, "the added entry")
        self.xdotool("windowactivate", "--sync", window)
        self.xdotool("key", "Down")
        self.xdotool("key", "Return")

    def answer(self, title, key, timeout=20):
        """Waits for the box titled title and presses its button's key (alt+n: No)."""
        box = self.wait_window(title, timeout)
        self.xdotool("windowactivate", "--sync", box, check=False)
        self.xdotool("key", "--clearmodifiers", key)

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def wm_state(self, window):
        """The window's WM_STATE as the window manager set it: "Normal", "Iconic", "Withdrawn",
        or "" when it holds none."""
        out = subprocess.run(["xprop", "-id", window, "WM_STATE"], env=self.env,
                             capture_output=True, text=True).stdout
        return next((line.split(":", 1)[1].strip() for line in out.splitlines()
                     if "window state:" in line), "")

    def iconic(self, window):
        """Whether the window is minimised on the taskbar (mapped by the window manager as an
        icon), rather than shown or withdrawn."""
        return self.wm_state(window) == "Iconic"

    def windows_of(self, process, visible=True):
        args = ["search"] + (["--onlyvisible"] if visible else []) + ["--pid", str(process.pid)]
        return [w for w in self.xdotool(*args, check=False).split() if w]

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout.strip()

    def windows(self, name, visible=True):
        args = ["search"] + (["--onlyvisible"] if visible else []) + ["--name", name]
        out = self.xdotool(*args, check=False)
        return [w for w in out.split() if w]

    def wait_window(self, name, timeout=20, visible=True):
        return wait(lambda: (self.windows(name, visible) or [None])[0], timeout,
                    f"a window named {name!r}")

    def title(self, window):
        return self.xdotool("getwindowname", window, check=False)

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)

    def show_output(self):
        """What every process of the run printed, for a failure's report."""
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            out = ""
            if process.stdout and not process.stdout.closed:
                out = process.stdout.read().decode(errors="replace")
            if self.output_tail:
                out = out[-self.output_tail:]
            print(f"--- {' '.join(map(str, process.args))} (exit {process.wait()}):\n{out}")

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        if self.wm:
            self.wm.kill()
            self.wm.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def wait(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def write_settings(path, lines):
    with open(path, "wb") as f:
        f.write(b"".join(line.encode() + b"\r\n" for line in lines))
