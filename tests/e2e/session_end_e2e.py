"""End to end: SIGTERM and SIGHUP close the player without a question, saving the settings
changed in the run, also while a dialog is open; a second signal while the first is handled ends
it at once.

usage: session_end_e2e.py PLAYER
"""

import signal
import sys

from desktop import Desktop, wait, write_settings

DEFAULTS = ["40", "40", "640", "420", "1", "0", "1", "4", "0", "", "", "300", "70", "90"]


def settings_lines(desktop):
    with open(desktop.ini, "rb") as f:
        return f.read().decode().split("\r\n")[:-1]


def start(desktop):
    write_settings(desktop.ini, DEFAULTS)
    process = desktop.start()
    window = desktop.wait_window("^Quilo")
    desktop.xdotool("windowactivate", "--sync", window)
    return process, window


def settings_menu(desktop, window, key):
    desktop.xdotool("windowactivate", "--sync", window)
    desktop.xdotool("key", "--clearmodifiers", "alt+s")
    desktop.xdotool("key", key)


def main(player):
    desktop = Desktop(player)
    try:
        # SIGTERM after continuous play has been switched off: the switch reaches the file.
        process, window = start(desktop)
        settings_menu(desktop, window, "r")
        process.send_signal(signal.SIGTERM)
        assert process.wait(timeout=20) == 0, "SIGTERM did not end the player"
        assert settings_lines(desktop)[4] == "0", settings_lines(desktop)

        # SIGHUP while the version dialog is open, after always-on-top was switched on.
        process, window = start(desktop)
        settings_menu(desktop, window, "o")
        settings_menu(desktop, window, "a")
        desktop.wait_window("情報$")
        process.send_signal(signal.SIGHUP)
        assert process.wait(timeout=20) == 0, "SIGHUP did not end the player"
        lines = settings_lines(desktop)
        assert lines[4:6] == ["1", "1"], lines

        # Two signals at once: the first starts the close, the second ends the process before
        # anything is written.
        process, window = start(desktop)
        settings_menu(desktop, window, "r")
        process.send_signal(signal.SIGSTOP)
        process.send_signal(signal.SIGTERM)
        process.send_signal(signal.SIGHUP)
        process.send_signal(signal.SIGCONT)
        code = process.wait(timeout=20)
        assert code in (-signal.SIGTERM, -signal.SIGHUP), code
        assert settings_lines(desktop) == DEFAULTS, settings_lines(desktop)
        print("1 passed, 0 failed")
    finally:
        desktop.close()


if __name__ == "__main__":
    main(sys.argv[1])
