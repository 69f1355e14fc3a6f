"""End to end on a desktop with a tray: a window in the tray comes back to the taskbar when the
tray goes away; then drag files from another program onto the list, play the first, open the
list's pop-up, minimise into the tray, bring the window back with a click on the icon, play the
next entry from the tray's pop-up, and bring the window back once more with a double click.
Screenshots of both pop-ups and of the restored window go to the artifact folder.

usage: shell_e2e.py PLAYER DRAG_SOURCE FIXTURE_DIR ARTIFACT_DIR
"""

import os
import sys
import time

from desktop import Desktop, wait, write_settings


def open_popup(desktop, process, x, y, button, screenshot):
    """Clicks at x, y and gives the pop-up menu window that opens, kept in screenshot."""
    known = desktop.windows_of(process)
    click_at(desktop, x, y, button)

    def opened():
        new = [w for w in desktop.windows_of(process) if w not in known]
        return new[0] if new else None
    menu = wait(opened, 20, "a pop-up menu")
    time.sleep(0.3)
    desktop.screenshot(screenshot)
    return menu


def tray_icon(desktop, process):
    """The player's icon embedded in the tray: its own window, 22 x 22."""
    return wait(lambda: next((w for w in desktop.windows_of(process)
                              if desktop.geometry(w)[2:] == (22, 22)), None), 20, "the tray icon")


def click_at(desktop, x, y, button):
    desktop.xdotool("mousemove", str(x), str(y))
    time.sleep(0.2)
    desktop.xdotool("click", str(button))


def main(player, drag_source, fixtures, artifacts):
    with Desktop(player) as desktop:
        music = os.path.join(desktop.root, "音楽")
        tracks = desktop.copy_tracks(os.path.join(fixtures, "bare128.mp3"), music,
                                     ("さくら.mp3", "夜明け.MP3", "c.mp3"))
        # Continuous play off, a gap of 1 second: a track ends by itself after 4 and stays current.
        write_settings(desktop.ini, ["60", "80", "640", "420", "0", "0", "1", "1", "0",
                                     "", "", "300", "70", "90"])
        tray = desktop.start_tray()
        process = desktop.start()
        window = desktop.wait_window("^Quilo$")
        tray_icon(desktop, process)

        # Once the tray goes, a window minimised into it comes back to the taskbar; when a tray
        # comes again, so does the icon.
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows("^Quilo"), 20, "the window to hide in the tray")
        tray.kill()
        tray.wait()
        wait(lambda: desktop.iconic(window), 20, "the window minimised on the taskbar")
        desktop.start_tray()
        icon = tray_icon(desktop, process)
        desktop.xdotool("windowactivate", "--sync", window)

        # A real drag and drop from another program; the picture and the web address are ignored.
        source = desktop.start(drag_source, *tracks, os.path.join(music, "cover.jpg"),
                               "https://example.org/x.mp3")
        handle = desktop.wait_window("^quilo-drag-source$")
        desktop.xdotool("windowmove", "--sync", handle, "700", "500")
        sx, sy, sw, sh = desktop.geometry(handle)
        wx, wy, ww, wh = desktop.geometry(window)
        desktop.xdotool("mousemove", "--sync", str(sx + sw // 2), str(sy + sh // 2))
        desktop.xdotool("mousedown", "1")
        for step in range(1, 21):
            x = sx + sw // 2 + (wx + ww // 2 - sx - sw // 2) * step // 20
            y = sy + sh // 2 + (wy + wh // 2 - sy - sh // 2) * step // 20
            desktop.xdotool("mousemove", str(x), str(y))
            time.sleep(0.05)
        desktop.xdotool("mouseup", "1")
        out, _ = source.communicate(timeout=20)
        assert out.decode().strip().endswith("action 1"), out  # copied, never moved
        wait(lambda: desktop.title(window) == "Quilo - NewList *", 20, "the dropped entries")

        # The first new entry is selected: Enter plays it.
        desktop.xdotool("windowactivate", "--sync", window)
        desktop.xdotool("key", "Return")
        wait(lambda: "さくら.mp3" in desktop.title(window), 20, "the first entry playing")

        # A right click on a row opens the list's pop-up there.
        menu = open_popup(desktop, process, wx + 60, wy + 60, 3,
                          os.path.join(artifacts, "shell-list-popup.png"))
        desktop.xdotool("key", "Escape")
        wait(lambda: menu not in desktop.windows_of(process), 20, "the list pop-up to close")

        # Minimised, the window lives in the tray; a click on the icon brings it back in front.
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows("^Quilo"), 20, "the window to hide in the tray")
        ix, iy, _, _ = desktop.geometry(icon)
        click_at(desktop, ix + 11, iy + 11, 1)
        wait(lambda: desktop.windows("^Quilo"), 20, "the window back from the tray")
        wait(lambda: desktop.xdotool("getactivewindow", check=False) == window, 20,
             "the window in front")
        time.sleep(0.3)
        desktop.screenshot(os.path.join(artifacts, "shell-restored.png"))

        # The tray's pop-up names the entries before and after the current one; next plays.
        open_popup(desktop, process, ix + 11, iy + 11, 3,
                   os.path.join(artifacts, "shell-tray-popup.png"))
        desktop.xdotool("key", "n")
        wait(lambda: "夜明け.MP3" in desktop.title(window), 20, "the next entry playing")

        # A double click on the icon toggles once: the window comes back and stays.
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows("^Quilo"), 20, "the window to hide in the tray")
        desktop.xdotool("mousemove", str(ix + 11), str(iy + 11))
        desktop.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        wait(lambda: desktop.windows("^Quilo"), 20, "the window back after a double click")
        time.sleep(1.5)
        assert desktop.windows("^Quilo"), "a double click toggled the window twice"

        # Esc asks about the list the drops modified; No goes on to the close sequence.
        desktop.xdotool("windowactivate", "--sync", window)
        desktop.xdotool("key", "Escape")
        desktop.answer("^確認$", "alt+n")
        assert process.wait(timeout=20) == 0, "the player did not end after Esc"
        print("1 passed, 0 failed")


if __name__ == "__main__":
    main(*sys.argv[1:5])
