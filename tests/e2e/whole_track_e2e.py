"""End to end: a VBR file whose first frame promises 1 second plays its whole 10 seconds; the
running caption counts to the end of the sound, not to the header's length.

usage: whole_track_e2e.py PLAYER FIXTURE_DIR
"""

import os
import sys
import time

from desktop import Desktop, wait, write_settings


def main(player, fixtures):
    with Desktop(player) as desktop:
        track = os.path.join(fixtures, "vbr10.mp3")
        # Continuous play off, no gap.
        write_settings(desktop.ini, ["40", "40", "640", "420", "0", "0", "1", "0", "0",
                                     "", "", "300", "70", "90"])
        process = desktop.start()
        window = desktop.wait_window("^Quilo$")
        desktop.add_and_play(window, track)
        running = wait(lambda: (lambda t: t if t.endswith("] vbr10.mp3") else None)(
            desktop.title(window)), 20, "the running caption")
        # Timed from the second the caption shows, to the caption going idle.
        h, m, sec = (int(x) for x in running.split("[ ")[1].split(" ]")[0].split(":"))
        start = time.monotonic() - (h * 3600 + m * 60 + sec)
        seen = {running}
        while desktop.title(window) != "Quilo - NewList *":
            seen.add(desktop.title(window))
            assert time.monotonic() - start < 20, f"the track did not end: {sorted(seen)}"
            time.sleep(0.05)
        played = time.monotonic() - start
        assert "Quilo - [ 00:00:10 ] vbr10.mp3" in seen, sorted(seen)
        assert played >= 9.5, f"cut after {played:.1f} s: {sorted(seen)}"
        print(f"played {played:.1f} s")

        desktop.xdotool("key", "Escape")
        desktop.answer("^確認$", "alt+n")  # the list is modified: not saved
        assert process.wait(timeout=20) == 0, "the player did not end after Esc"
        print("1 passed, 0 failed")


if __name__ == "__main__":
    main(*sys.argv[1:3])
