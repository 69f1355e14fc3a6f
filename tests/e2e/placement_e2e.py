"""End to end without a window manager, where no frame extents are ever reported: the window
opens at the stored frame, is moved and resized by the user, Esc saves where it is, and the next
start opens it there.

usage: placement_e2e.py PLAYER ARTIFACT_DIR
"""

import os
import sys

from desktop import Desktop, wait, write_settings


def settings_frame(desktop):
    with open(desktop.ini, "rb") as f:
        return tuple(int(v) for v in f.read().split(b"\r\n")[:4])


def main(player, artifacts):
    with Desktop(player, window_manager=False) as desktop:
        write_settings(desktop.ini, ["60", "80", "640", "420", "0", "0", "1", "1", "0",
                                     "", "", "300", "70", "90"])
        process = desktop.start()
        window = desktop.wait_window("^Quilo$")
        wait(lambda: desktop.geometry(window) == (60, 80, 640, 420), 20, "the stored frame")

        # What a user does with the window, without a window manager in between.
        desktop.xdotool("windowmove", "--sync", window, "210", "150")
        desktop.xdotool("windowsize", "--sync", window, "520", "330")
        wait(lambda: desktop.geometry(window) == (210, 150, 520, 330), 20, "the new frame")
        desktop.xdotool("windowfocus", "--sync", window)
        desktop.xdotool("key", "Escape")
        assert process.wait(timeout=20) == 0, "the player did not end after Esc"
        assert settings_frame(desktop) == (210, 150, 520, 330), settings_frame(desktop)

        process = desktop.start()
        window = desktop.wait_window("^Quilo$")
        wait(lambda: desktop.geometry(window) == (210, 150, 520, 330), 20, "the saved frame")
        desktop.screenshot(os.path.join(artifacts, "placement-no-window-manager.png"))
        desktop.xdotool("windowfocus", "--sync", window)
        desktop.xdotool("key", "Escape")
        assert process.wait(timeout=20) == 0, "the player did not end after Esc"
        assert settings_frame(desktop) == (210, 150, 520, 330), settings_frame(desktop)
        print("1 passed, 0 failed")


if __name__ == "__main__":
    main(*sys.argv[1:3])
