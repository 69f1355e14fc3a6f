"""The installed player as an ordinary user's desktop sees it, run inside that user's session.

The desktop's application list (GLib's, as the desktop shells read it) must hold quilo.desktop
with its icon in every hicolor size; started from that entry, the player must show its window
with the class the entry names and keep its settings in the user's configuration folder.
SIGTERM then ends it.
"""

import os
import signal
import struct
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
HICOLOR = "/usr/share/icons/hicolor"


def fail(message):
    print(f"FAIL: {message}", flush=True)
    sys.exit(1)


def wait(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail(f"no {what} after {timeout} s")


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        fail(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


def settings_lines(path):
    with open(path, "rb") as file:
        return file.read().count(b"\r\n")


def reaped(pid):
    """(exit code,) once the child has ended, else None."""
    done, status = os.waitpid(pid, os.WNOHANG)
    return (os.waitstatus_to_exitcode(status),) if done == pid else None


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

    pids = []
    entry.launch_uris_as_manager(
        [], None, GLib.SpawnFlags.SEARCH_PATH | GLib.SpawnFlags.DO_NOT_REAP_CHILD,
        None, None, lambda _app, pid, _data: pids.append(pid), None)
    if not pids:
        fail("launching the entry started nothing")
    pid = pids[0]
    try:
        window = wait(lambda: xdotool("search", "--onlyvisible", "--pid", str(pid)), 20,
                      "visible window of the player")[0]
        title = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                               text=True).stdout.strip()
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
        if os.path.exists("/usr/bin/quilo.ini"):
            fail("the player wrote /usr/bin/quilo.ini")

        os.kill(pid, signal.SIGTERM)
        code = wait(lambda: reaped(pid), 10, "end of the player after SIGTERM")[0]
        pid = None
        print(f"SIGTERM: the player ended with exit code {code}; "
              f"settings {settings_lines(settings)} lines")
        if code != 0 or settings_lines(settings) != 14:
            fail("the end of the session did not end the player with its settings whole")
    finally:
        if pid is not None:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
