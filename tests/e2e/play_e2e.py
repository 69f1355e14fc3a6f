"""End to end: add a track through the Add-file dialog with keystrokes, play it with Enter,
watch the running caption, let it end, close, and check the settings file.

usage: play_e2e.py PLAYER FIXTURE_DIR ARTIFACT_DIR
"""

import os
import sys

from desktop import Desktop, wait, write_settings


def main(player, fixtures, artifacts):
    with Desktop(player) as desktop:
        track = os.path.join(fixtures, "bare128.mp3")  # 3 seconds
        # Continuous play off and a gap of 1 second, so the track ends by itself after 4.
        write_settings(desktop.ini, ["40", "40", "640", "420", "0", "0", "1", "1", "0",
                                     "", "", "300", "70", "90"])
        process = desktop.start()
        window = desktop.wait_window("^Quilo$")  # the idle caption comes with the first change

        desktop.add_and_play(window, track)
        running = "Quilo - [ 00:00:01 ] bare128.mp3"
        wait(lambda: desktop.title(window) == running, 20, repr(running))
        desktop.screenshot(os.path.join(artifacts, "e2e-playing.png"))
        wait(lambda: desktop.title(window) == "Quilo - NewList *", 20, "the end of the track")

        # Esc asks about the modified list first; No goes on to the close sequence.
        desktop.xdotool("key", "Escape")
        desktop.answer("^確認$", "alt+n")
        assert process.wait(timeout=20) == 0, "the player did not end after Esc"

        with open(desktop.ini, "rb") as f:
            data = f.read()
        assert data.endswith(b"\r\n"), data
        lines = data[:-2].split(b"\r\n")
        assert len(lines) == 14, lines
        assert lines[4:9] == [b"0", b"0", b"1", b"1", b"0"], lines
        assert lines[10] == track.encode(), lines  # the path last added
        assert lines[11:] == [b"300", b"70", b"90"], lines
        print("1 passed, 0 failed")


if __name__ == "__main__":
    main(*sys.argv[1:4])
