"""The installed player as a desktop user sees it, run inside that user's session.

The desktop's application list (GLib's, as the desktop shells read it) must hold quilo.desktop
with its icon in every hicolor size; started from that entry, the player must show its window
with the class the entry names and keep its settings in the user's configuration folder. A
playlist opened from the list menu then plays its track (to the desktop's sink, or GStreamer's
fake sink where there is no sound device), and Esc ends the player, writing the settings there.
"""

import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
HICOLOR = "/usr/share/icons/hicolor"


def fail(message):
    print(f"FAIL: {message}", flush=True)
    sys.exit(1)


def wait(condition, timeout, what, state=None):
    """condition's first true value, polled until timeout; else a failure saying what is
    missing, and state() when given."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail(f"no {what} after {timeout} s" + (f" ({state()})" if state else ""))


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        fail(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


def settings_lines(path):
    with open(path, "rb") as file:
        return file.read().count(b"\r\n")


def make_track(folder):
    """A 3-second 128 kbit/s track from a generated tone, and a playlist holding it."""
    tone = os.path.join(folder, "tone.wav")
    with wave.open(tone, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i / 7.0)))
                               for i in range(44100 * 3)))
    track = os.path.join(folder, "tone.mp3")
    subprocess.run(["lame", "--quiet", "-t", "--cbr", "-b", "128", tone, track], check=True)
    playlist = os.path.join(folder, "list.txt")
    with open(playlist, "wb") as f:
        f.write(track.encode() + b"\r\n")
    return playlist


def reaped(pid):
    """(exit code,) once the child has ended, else None."""
    done, status = os.waitpid(pid, os.WNOHANG)
    return (os.waitstatus_to_exitcode(status),) if done == pid else None


def window_title(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                          text=True).stdout.strip()


def xdotool(*args):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    return result.stdout.split() if result.returncode == 0 else []


def main():
    apps = {app.get_id(): app for app in Gio.AppInfo.get_all()}
    entry = apps.get("quilo.desktop")
    if entry is None:
        fail("the application list has no quilo.desktop")
    if not entry.should_show():
        fail("quilo.desktop is hidden from the application list")
    print(f"application list: {entry.get_id()} ({entry.get_filename()}), "
          f"named {entry.get_display_name()!r}")

    icon = entry.get_icon().to_string()
    for size in SIZES:
        path = f"{HICOLOR}/{size}x{size}/apps/{icon}.png"
        if not os.path.exists(path):
            fail(f"no {path}")
        if png_size(path) != (size, size):
            fail(f"{path} is {png_size(path)}")
    if not os.path.exists(f"{HICOLOR}/scalable/apps/{icon}.svg"):
        fail("no scalable icon")
    print(f"icon {icon!r}: {len(SIZES)} PNG sizes and the SVG in {HICOLOR}")

    folder = tempfile.mkdtemp(prefix="quilo-try-")
    playlist = make_track(folder)
    # A window manager gives the player the keyboard focus, as a desktop does.
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    pid = None
    try:
        # Ready once it names itself on the root window: a window mapped while it starts may
        # stay unmapped.
        wait(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
            text=True).stdout, 10, "window manager")
        pids = []
        entry.launch_uris_as_manager(
            [], None, GLib.SpawnFlags.SEARCH_PATH | GLib.SpawnFlags.DO_NOT_REAP_CHILD,
            None, None, lambda _app, pid, _data: pids.append(pid), None)
        if not pids:
            fail("launching the entry started nothing")
        pid = pids[0]
        window = wait(lambda: xdotool("search", "--onlyvisible", "--pid", str(pid)), 20,
                      "visible window of the player",
                      lambda: f"player: {reaped(pid) or 'running'}; windows: " + ", ".join(
                          f"{w} {window_title(w)!r}" for w in xdotool("search", "--name", ".")))[0]
        title = window_title(window)
        wm_class = subprocess.run(["xprop", "-id", window, "WM_CLASS"], capture_output=True,
                                  text=True).stdout.strip()
        print(f"window {window}: {title!r}, {wm_class}")
        if title != "Quilo":
            fail(f"the window is named {title!r}")
        # WM_CLASS(STRING) = "instance", "class": desktops match the class to StartupWMClass.
        window_class = wm_class.split("=", 1)[-1].split(",")[-1].strip().strip('"')
        if window_class != entry.get_startup_wm_class():
            fail(f"StartupWMClass {entry.get_startup_wm_class()!r} is not the window's class "
                 f"{window_class!r}")

        config = os.environ.get("XDG_CONFIG_HOME") or os.path.expanduser("~/.config")
        settings = os.path.join(config, "quilo", "quilo.ini")
        wait(lambda: os.path.exists(settings), 10, f"settings file {settings}")
        print(f"settings: {settings} ({settings_lines(settings)} lines)")

        # The list menu's Open, the playlist's path typed into the file dialog, then Enter on
        # the entry: its caption counts the seconds played.
        xdotool("windowactivate", "--sync", window)
        xdotool("key", "--clearmodifiers", "alt+l")
        xdotool("key", "o")
        dialog = wait(lambda: xdotool("search", "--onlyvisible", "--name", "^開く$"), 20,
                      "file dialog")[0]
        xdotool("windowactivate", "--sync", dialog)
        xdotool("type", "--delay", "20", playlist)
        xdotool("key", "Return")
        wait(lambda: window_title(window).startswith("Quilo - list"), 20, "the opened playlist")
        xdotool("windowactivate", "--sync", window)
        xdotool("key", "Down")
        xdotool("key", "Return")
        playing = "Quilo - [ 00:00:01 ] tone.mp3"
        wait(lambda: window_title(window) == playing, 20, repr(playing))
        print(f"playing: {playing!r}")

        xdotool("key", "Escape")
        code = wait(lambda: reaped(pid), 20, "end of the player after Esc")[0]
        pid = None
        with open(settings, "rb") as f:
            lines = f.read().split(b"\r\n")
        print(f"Esc: the player ended with exit code {code}; settings {len(lines) - 1} lines")
        if code != 0 or len(lines) != 15 or lines[-1] != b"":
            fail("Esc did not end the player with its settings whole")
        if lines[9] != playlist.encode():
            fail(f"the settings name the playlist {lines[9]!r}, not {playlist!r}")
        beside = os.path.join(os.path.dirname(shutil.which("quilo")), "quilo.ini")
        if os.path.exists(beside):
            fail(f"the player wrote {beside}")
        print("1 passed, 0 failed")
    finally:
        if pid is not None:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        wm.kill()
        wm.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
