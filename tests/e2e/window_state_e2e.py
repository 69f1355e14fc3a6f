"""End to end: a player started minimised into the tray comes back for good when a later launch
asks, whether the request comes before its start-minimised timer has fired or after.

usage: window_state_e2e.py PLAYER [ROUNDS]
"""

import os
import sys
import time

from desktop import Desktop, wait, write_settings

CAPTION = "^Quilo( - .*)?$"
# A start this many times in a row past the timer gives up on the case before it.
TRIES = 5


def start_minimised(desktop):
    write_settings(desktop.ini, ["120", "90", "500", "400", "1", "0", "1", "4", "1",
                                 "", "", "320", "64", "64"])
    socket = os.path.join(desktop.runtime, "quilo", "socket")
    assert not os.path.exists(socket), "a player of an earlier round is still there"
    first = desktop.start()
    # Listening for later launches; until its start-minimised timer fires the player has no
    # window on the display at all.
    wait(lambda: os.path.exists(socket), 20, "the player to listen")
    return first


def round_trip(desktop, before_timer):
    """True when the round ran; False when the case before the timer was missed (the timer had
    fired by the time the player was listening)."""
    first = start_minimised(desktop)
    case = "before the timer" if before_timer else "after the timer"
    if before_timer:
        if desktop.windows_of(first, visible=False):
            first.terminate()  # closes the player, which removes its socket
            assert first.wait(timeout=20) == 0, "the player did not end on SIGTERM"
            return False
    else:
        # The timer minimised the window onto the taskbar (there is no tray).
        wait(lambda: [w for w in desktop.windows_of(first, visible=False) if desktop.iconic(w)],
             20, "the start-minimised timer")
    assert not desktop.windows(CAPTION), f"the minimised start showed a window ({case})"
    second = desktop.start()
    assert second.wait(timeout=20) == 0, "the later launch did not end"
    window = desktop.wait_window(CAPTION)
    # Past the timer's 700 ms, the window must still be there.
    time.sleep(1.5)
    assert desktop.windows(CAPTION) == [window], f"the window went away again ({case})"
    desktop.xdotool("windowactivate", "--sync", window)
    desktop.xdotool("key", "Escape")
    assert first.wait(timeout=20) == 0, "the player did not end after Esc"
    with open(desktop.ini, "rb") as f:
        state = f.read().split(b"\r\n")[8]
    assert state == b"0", f"the window state saved is {state!r} ({case})"
    return True


def main(player, rounds):
    desktop = Desktop(player)
    passed = 0
    try:
        for _ in range(rounds):
            for before_timer in (True, False):
                assert any(round_trip(desktop, before_timer) for _ in range(TRIES)), \
                    f"every one of {TRIES} starts was past its timer before it listened"
                passed += 1
        print(f"{passed} passed, 0 failed")
    finally:
        desktop.close()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 2)
