"""End to end: the player's media controls on its own session bus, as Debian's playerctl and
dbus-send see them: status, metadata and position; play, next, previous, stop and play-pause in
every state where they would play; no property signal while a track merely runs; calls refused
while a dialog is open, and answered at once when their command opens a box; Raise and Quit.

usage: media_controls_e2e.py PLAYER FIXTURE_DIR   (run inside dbus-run-session)
"""

import os
import select
import subprocess
import sys
import time
import urllib.parse

from desktop import Desktop, wait, write_settings

BUS_NAME = "org.mpris.MediaPlayer2.quilo"
PLAYER_INTERFACE = "org.mpris.MediaPlayer2.Player"
# The middle of the list's second row, in the window: below the menu bar and the headings (Qt's
# default fonts on Xvfb).
ROW_2_Y = 57


def main(player, fixtures):
    desktop = Desktop(player)
    monitor = None
    try:
        fixtures = os.path.abspath(fixtures)
        tracks = [os.path.join(fixtures, "bare128.mp3"), os.path.join(fixtures, "mpeg2.mp3"),
                  os.path.join(fixtures, "text.mp3")]
        playlist = os.path.join(desktop.root, "list.txt")
        with open(playlist, "wb") as f:
            f.write(b"".join(t.encode() + b"\r\n" for t in tracks))
        # Continuous play off and a long gap: no track ends by itself during the test.
        write_settings(desktop.ini, ["40", "40", "640", "420", "0", "0", "1", "9", "0",
                                     "", "", "300", "70", "90"])

        def playerctl(*args, check=True):
            result = subprocess.run(["playerctl", "-p", "quilo", *args], env=desktop.env,
                                    capture_output=True, text=True)
            if check and result.returncode != 0:
                raise AssertionError(f"playerctl {' '.join(args)}: {result.stderr.strip()}")
            return result.stdout.strip()

        def call(interface, method):
            return subprocess.run(["dbus-send", "--session", "--print-reply", f"--dest={BUS_NAME}",
                                   "/org/mpris/MediaPlayer2", f"{interface}.{method}"],
                                  env=desktop.env, capture_output=True, text=True)

        def prop(interface, name):
            result = subprocess.run(
                ["dbus-send", "--session", "--print-reply=literal", f"--dest={BUS_NAME}",
                 "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                 f"string:{interface}", f"string:{name}"],
                env=desktop.env, capture_output=True, text=True, check=True)
            return result.stdout.split()[-1]

        def status_is(value):
            return lambda: playerctl("status", check=False) == value

        def title_is(value):
            return lambda: playerctl("metadata", "xesam:title", check=False) == value

        process = desktop.start()
        window = desktop.wait_window("^Quilo")
        wait(lambda: "quilo" in playerctl("-l", check=False).split(), 20, "quilo on the bus")
        assert playerctl("status") == "Stopped"
        assert prop("org.mpris.MediaPlayer2", "Identity") == "Quilo"
        assert prop("org.mpris.MediaPlayer2", "DesktopEntry") == "quilo"
        expected = {"CanPlay": "false", "CanGoNext": "false", "CanPause": "false",
                    "CanSeek": "false", "CanControl": "true"}
        assert {k: prop(PLAYER_INTERFACE, k) for k in expected} == expected
        introspection = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", f"--dest={BUS_NAME}",
             "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Introspectable.Introspect"],
            env=desktop.env, capture_output=True, text=True, check=True).stdout
        assert '<signal name="Seeked">' in introspection, introspection

        # Open the playlist: its first entry is selected, so Play is possible.
        desktop.choose_file(window, "l", "o", playlist)
        wait(lambda: desktop.title(window).startswith("Quilo - list.txt"), 20, "the playlist")
        wait(lambda: prop(PLAYER_INTERFACE, "CanPlay") == "true", 10, "CanPlay")
        assert prop(PLAYER_INTERFACE, "CanGoNext") == "true"  # next would play entry 1

        monitor = subprocess.Popen(
            ["dbus-monitor", "--session",
             "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'"],
            env=desktop.env, stdout=subprocess.PIPE, text=True, bufsize=1)
        time.sleep(0.3)

        playerctl("play")
        wait(status_is("Playing"), 10, "Playing")
        assert playerctl("metadata", "xesam:title") == "bare128.mp3"
        assert playerctl("metadata", "xesam:url") == "file://" + urllib.parse.quote(tracks[0])
        assert playerctl("metadata", "mpris:length") == "3000000"
        assert prop(PLAYER_INTERFACE, "CanGoNext") == "true"
        wait(lambda: desktop.title(window).endswith("] bare128.mp3"), 10, "the running caption")
        wait(lambda: float(playerctl("position")) >= 1.0, 10, "a position of a second")

        playerctl("next")
        wait(title_is("mpeg2.mp3"), 10, "the next track")
        assert playerctl("status") == "Playing"
        playerctl("previous")
        wait(title_is("bare128.mp3"), 10, "the previous track")
        playerctl("stop")
        wait(status_is("Stopped"), 10, "Stopped")
        playerctl("play")
        wait(status_is("Playing"), 10, "Playing again")
        playerctl("play-pause")
        wait(status_is("Stopped"), 10, "play-pause stopping")
        playerctl("play-pause")
        wait(status_is("Playing"), 10, "play-pause playing")

        # While the track just runs, no property changes are signalled.
        signals_before = sum(1 for _ in iter_available(monitor))
        time.sleep(2.0)
        quiet = sum(1 for _ in iter_available(monitor))
        assert signals_before > 0, "no PropertiesChanged signal was seen at all"
        assert quiet == 0, f"{quiet} PropertiesChanged lines while the track ran"

        # With the version dialog open, calls are refused and nothing runs inside it.
        desktop.xdotool("windowactivate", "--sync", window)
        desktop.xdotool("key", "--clearmodifiers", "alt+s")
        desktop.xdotool("key", "a")
        version = desktop.wait_window("情報$")
        refused = call(PLAYER_INTERFACE, "Next")
        assert refused.returncode != 0, refused.stdout
        assert f"{BUS_NAME}.Error.Busy" in refused.stderr, refused.stderr
        assert playerctl("metadata", "xesam:title") == "bare128.mp3"
        desktop.xdotool("windowactivate", "--sync", version, check=False)
        desktop.xdotool("key", "Escape")
        wait(lambda: not desktop.windows("情報$"), 10, "the version dialog to close")
        playerctl("next")
        wait(title_is("mpeg2.mp3"), 10, "next after the dialog")

        # A Ctrl+click on the playing entry's row (the second) leaves nothing selected: Play is
        # still offered while the track runs, and plays the current entry again.
        def deselect_playing_row():
            desktop.xdotool("mousemove", "--window", window, "100", str(ROW_2_Y))
            desktop.xdotool("keydown", "ctrl", "click", "1", "keyup", "ctrl")

        deselect_playing_row()
        time.sleep(0.3)
        assert prop(PLAYER_INTERFACE, "CanPlay") == "true"
        playerctl("play")
        wait(status_is("Playing"), 10, "Playing the current entry")
        assert playerctl("metadata", "xesam:title") == "mpeg2.mp3"
        # Stopped with nothing selected, Play would play nothing, but next would.
        deselect_playing_row()
        playerctl("stop")
        wait(status_is("Stopped"), 10, "Stopped")
        wait(lambda: prop(PLAYER_INTERFACE, "CanPlay") == "false", 10, "CanPlay false")
        assert prop(PLAYER_INTERFACE, "CanGoNext") == "true"
        playerctl("next")
        wait(status_is("Playing"), 10, "next from a stopped list")
        assert playerctl("metadata", "xesam:title") == "bare128.mp3"
        assert playerctl("metadata", "xesam:url") == "file://" + urllib.parse.quote(tracks[0])

        # Previous onto the broken file: the call is answered at once, the box stays open.
        started = time.monotonic()
        playerctl("previous")
        answered = time.monotonic() - started
        box = desktop.wait_window("^エラー$", timeout=10)
        print(f"previous onto the broken file answered in {answered:.3f} s")
        assert answered < 1.0, f"previous answered after {answered:.1f} s"
        assert desktop.windows("^エラー$"), "the box closed by itself"
        assert playerctl("metadata", "xesam:title") == "text.mp3"  # the current entry
        desktop.xdotool("windowactivate", "--sync", box, check=False)
        desktop.xdotool("key", "Escape")  # keeps the entry
        wait(lambda: not desktop.windows("^エラー$"), 10, "the box to close")
        assert playerctl("status") == "Stopped"

        # Raise brings the window back from the tray.
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows("^Quilo"), 10, "the window to hide in the tray")
        assert call("org.mpris.MediaPlayer2", "Raise").returncode == 0
        desktop.wait_window("^Quilo", timeout=10)

        # Quit leaves as Exit does: DEL has modified the list, so it asks first (after answering
        # the call), and No goes on through the close sequence, which writes the settings.
        desktop.xdotool("windowactivate", "--sync", window, check=False)
        desktop.xdotool("key", "--clearmodifiers", "Delete")
        wait(lambda: desktop.title(window).endswith("list.txt *"), 10, "the entry deleted")
        started = time.monotonic()
        assert call("org.mpris.MediaPlayer2", "Quit").returncode == 0
        answered = time.monotonic() - started
        print(f"Quit with the question to come answered in {answered:.3f} s")
        assert answered < 1.0
        desktop.answer("^確認$", "alt+n", timeout=10)
        assert process.wait(timeout=20) == 0, "Quit did not end the player"
        with open(desktop.ini, "rb") as f:
            assert f.read().split(b"\r\n")[9] == playlist.encode()
        print("1 passed, 0 failed")
    finally:
        if monitor:
            monitor.kill()
            monitor.wait()
        desktop.close()


def iter_available(monitor):
    """The monitor's PropertiesChanged lines that have arrived so far."""
    while select.select([monitor.stdout], [], [], 0.2)[0]:
        line = monitor.stdout.readline()
        if not line:
            return
        if "member=PropertiesChanged" in line:
            yield line


if __name__ == "__main__":
    main(*sys.argv[1:3])
