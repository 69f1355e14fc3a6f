"""End to end: a second launch brings the first instance's window back and ends; after the
first instance is killed outright, the next launch starts as the first.

usage: single_instance_e2e.py PLAYER
"""

import signal
import sys

from desktop import Desktop, wait


def main(player):
    desktop = Desktop(player)
    try:
        first = desktop.start()
        window = desktop.wait_window("^Quilo( - .*)?$")
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows("^Quilo( - .*)?$"), 20, "the window to hide in the tray")

        second = desktop.start()
        assert second.wait(timeout=20) == 0, "the second launch did not end"
        desktop.wait_window("^Quilo( - .*)?$")
        assert first.poll() is None, "the first instance ended"

        first.send_signal(signal.SIGKILL)
        first.wait()
        third = desktop.start()
        desktop.wait_window("^Quilo( - .*)?$")
        assert third.poll() is None, "the launch after a killed instance did not start"
        third.send_signal(signal.SIGTERM)
        assert third.wait(timeout=20) == 0, "SIGTERM did not end the player"
        print("1 passed, 0 failed")
    finally:
        desktop.close()


if __name__ == "__main__":
    main(sys.argv[1])
