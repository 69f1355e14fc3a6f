"""End to end: the player killed at a random moment while it saves its settings file leaves
the old bytes or the new ones, and nothing the user sees beside the file.

Two long path lines make the save take a while; Esc starts the close sequence, which saves,
and SIGKILL follows after a random delay of up to one and a half times what a save takes.

usage: save_kill_e2e.py PLAYER [RUNS]
"""

import os
import random
import signal
import sys
import time

from desktop import Desktop

WINDOW = "^Quilo( - .*)?$"
PATH_BYTES = 6 << 20


def settings_bytes(list_path, add_path):
    # topMost is written as 7 and saved as 1: old and new bytes differ.
    lines = [b"40", b"40", b"640", b"420", b"1", b"7", b"1", b"4", b"0", list_path, add_path,
             b"320", b"64", b"64"]
    return b"".join(line + b"\r\n" for line in lines)


def is_new(data, list_path, add_path):
    lines = data.split(b"\r\n")
    return (len(lines) == 15 and lines[14] == b"" and lines[5] == b"1"
            and lines[9] == list_path and lines[10] == add_path)


def press_escape(desktop):
    """Starts the player and presses Esc in its window; gives the process and the time."""
    player = desktop.start()
    window = desktop.wait_window(WINDOW)
    desktop.xdotool("windowactivate", "--sync", window)
    pressed = time.monotonic()
    desktop.xdotool("key", "Escape")
    return player, pressed


def time_a_save(desktop):
    """The seconds from Esc until the new file is in place."""
    old = os.stat(desktop.ini).st_ino
    player, pressed = press_escape(desktop)
    while os.stat(desktop.ini).st_ino == old:
        assert player.poll() is None, "the player ended without saving"
        time.sleep(0.001)
    saved = time.monotonic() - pressed
    player.wait(timeout=60)
    return saved


def kill_after(desktop, delay):
    player, pressed = press_escape(desktop)
    time.sleep(max(0.0, delay - (time.monotonic() - pressed)))
    player.send_signal(signal.SIGKILL)
    player.wait()


def main(player, runs):
    desktop = Desktop(player)
    try:
        folder = os.path.dirname(desktop.ini)
        list_path = ("/音楽/" + "l" * PATH_BYTES).encode()
        add_path = ("/曲/" + "a" * PATH_BYTES).encode()
        old = settings_bytes(list_path, add_path)
        before = set(os.listdir(folder)) | {os.path.basename(desktop.ini)}

        with open(desktop.ini, "wb") as f:
            f.write(old)
        save = time_a_save(desktop)
        with open(desktop.ini, "rb") as f:
            assert is_new(f.read(), list_path, add_path), "a close did not save the settings"

        outcomes = {"old": 0, "new": 0}
        hidden = 0
        for run in range(runs):
            with open(desktop.ini, "wb") as f:
                f.write(old)
            delay = random.uniform(0, 1.5 * save)
            kill_after(desktop, delay)
            with open(desktop.ini, "rb") as f:
                data = f.read()
            if data == old:
                outcomes["old"] += 1
            elif is_new(data, list_path, add_path):
                outcomes["new"] += 1
            else:
                raise AssertionError(f"run {run}: killed after {delay:.3f} s, the file holds "
                                     f"{len(data)} bytes, neither the old nor the new ones")
            extra = set(os.listdir(folder)) - before
            visible = sorted(name for name in extra if not name.startswith("."))
            assert not visible, f"run {run}: killed after {delay:.3f} s, left {visible}"
            hidden += len(extra)
            for name in extra:
                os.unlink(os.path.join(folder, name))
        print(f"a save ends {save:.3f} s after Esc; {runs} kills: {outcomes['old']} old, "
              f"{outcomes['new']} new, {hidden} hidden leftovers")
        print("1 passed, 0 failed")
    finally:
        desktop.close()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5)
