"""End to end: a player started minimised into the tray comes back for good when a later launch
asks, whether the request comes before its start-minimised timer has fired or after.

usage: window_state_e2e.py PLAYER [ROUNDS]
"""

import sys
import time

from desktop import Desktop, wait, write_settings

CAPTION = "^Quilo( - .*)?$"
# Before and after the 700 ms timer of a minimised start (the player takes a moment to start).
DELAYS = [0.2, 1.5]


def round_trip(desktop, delay):
    write_settings(desktop.ini, ["120", "90", "500", "400", "1", "0", "1", "4", "1",
                                 "", "", "320", "64", "64"])
    first = desktop.start()
    time.sleep(delay)
    assert not desktop.windows(CAPTION), "the minimised start showed a window"
    second = desktop.start()
    assert second.wait(timeout=20) == 0, "the later launch did not end"
    window = desktop.wait_window(CAPTION)
    # Past the timer, the window must still be there.
    time.sleep(1.5)
    assert desktop.windows(CAPTION) == [window], f"the window went away again ({delay} s)"
    desktop.xdotool("windowactivate", "--sync", window)
    desktop.xdotool("key", "Escape")
    assert first.wait(timeout=20) == 0, "the player did not end after Esc"
    with open(desktop.ini, "rb") as f:
        state = f.read().split(b"\r\n")[8]
    assert state == b"0", f"the window state saved is {state!r} ({delay} s)"


def main(player, rounds):
    desktop = Desktop(player)
    passed = 0
    try:
        for _ in range(rounds):
            for delay in DELAYS:
                round_trip(desktop, delay)
                passed += 1
        print(f"{passed} passed, 0 failed")
    finally:
        desktop.close()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 2)
