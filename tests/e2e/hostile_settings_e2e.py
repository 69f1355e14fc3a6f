"""End to end: settings files whose placement cannot be used give a window of a usable size on
the screen that Esc ends, and the file then keeps the frame the window really had, so that the
next start finds it unchanged.

usage: hostile_settings_e2e.py PLAYER
"""

import sys

from desktop import Desktop, write_settings

CAPTION = "^Quilo( - .*)?$"
SCREEN = (1280, 1024)
REST = ["1", "0", "1", "4", "0", "", "", "320", "64", "64"]

# The file's first four lines (None: an empty file) and, where the rule fixes it, the placement
# the file keeps.
CASES = [
    ("100,000 wide and high", ["40", "40", "100000", "100000"], [40, 40, 1280, 1024]),
    ("an empty file", None, None),
    ("no size", ["40", "40", "0", "0"], None),
    ("a negative size", ["40", "40", "-300", "-200"], None),
    ("letters", ["a", "b", "c", "d"], None),
    ("off the screen", ["5000", "5000", "464", "348"], [816, 676, 464, 348]),
]


def run_once(desktop, name):
    process = desktop.start()
    window = desktop.wait_window(CAPTION, timeout=20)
    width, height = client_size(desktop, window)
    assert 0 < width <= SCREEN[0] and 0 < height <= SCREEN[1], f"{name}: {width} x {height}"
    desktop.xdotool("windowactivate", "--sync", window)
    desktop.xdotool("key", "Escape")
    assert process.wait(timeout=20) == 0, f"{name}: Esc did not end the player"
    with open(desktop.ini, "rb") as f:
        return [int(n) for n in f.read().split(b"\r\n")[:4]]


def client_size(desktop, window):
    for line in desktop.xdotool("getwindowgeometry", window).splitlines():
        if "Geometry:" in line:
            width, height = line.split()[-1].split("x")
            return int(width), int(height)
    raise AssertionError("no geometry")


def main(player):
    desktop = Desktop(player)
    try:
        for name, lines, kept in CASES:
            if lines is None:
                open(desktop.ini, "wb").close()
            else:
                write_settings(desktop.ini, lines + REST)
            first = run_once(desktop, name)
            left, top, width, height = first
            assert 0 < width <= SCREEN[0] and 0 < height <= SCREEN[1], f"{name}: kept {first}"
            assert left < SCREEN[0] and top < SCREEN[1] and left + width > 0 and top + height > 0, \
                f"{name}: kept {first}"
            if kept:
                assert first == kept, f"{name}: kept {first}, not {kept}"
            # What the window really had is applied as it is, and kept again.
            again = run_once(desktop, name)
            assert again == first, f"{name}: {first} became {again}"
        print(f"{len(CASES)} passed, 0 failed")
    finally:
        desktop.close()


if __name__ == "__main__":
    main(sys.argv[1])
