"""End to end: lists that used to hold the window keep it answering (_NET_WM_PING, as a window
manager asks), and Esc then ends the player with its settings written and its socket gone.

  blocked   a list on a FUSE folder whose reads hang, given at the start (needs /dev/fuse and
            python3-fuse; without them the run says so and is skipped, never passed)
  special   a pipe and a link to /dev/zero, given at the start: refused with a box at once
  million   Open (Ctrl+O) and Save (Ctrl+S) of 1,000,000 entries: the window answers within
            100 ms all through (the median of three rounds; none over twice that); "unbounded"
            prints the figures without holding them to that (a sanitizer build's player)

usage: list_files_e2e.py PLAYER PING_PROBE blocked|special|million [bounded|unbounded]
"""

import os
import statistics
import subprocess
import sys
import time

from desktop import Desktop, wait

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))
ANSWER_MS = 100  # a response felt as immediate
ROUNDS = 3


class Pings:
    """Pings the window, as a window manager does, until stopped; the longest wait in ms."""

    def __init__(self, desktop, probe, window):
        self.process = subprocess.Popen([probe, window], env=desktop.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)

    def stop(self):
        out, _ = self.process.communicate("stop\n", timeout=30)
        fields = dict(field.split("=") for field in out.split())
        assert int(fields["pings"]) > 0, out
        return float(fields["longest_ms"])


def settings_written(desktop):
    try:
        with open(desktop.ini, "rb") as f:
            return f.read().count(b"\r\n") == 14
    except FileNotFoundError:
        return False


def socket_path(desktop):
    return os.path.join(desktop.runtime, "quilo", "socket")


def start(desktop, *files):
    process = desktop.start(None, *files)
    window = desktop.wait_window("^Quilo")
    return process, window


def esc_ends(desktop, process, window):
    """Esc closes the window (no question: the list is not modified), writing the settings."""
    desktop.xdotool("windowactivate", "--sync", window, check=False)
    desktop.xdotool("key", "--clearmodifiers", "Escape")
    wait(lambda: not desktop.windows("^Quilo"), 10, "the window to go after Esc")
    wait(lambda: not os.path.exists(socket_path(desktop)), 10, "the socket to go")
    assert settings_written(desktop), "the settings were not written"


def blocked(desktop, probe):
    if not os.path.exists("/dev/fuse"):
        print("SKIPPED, NOT PASSED: no /dev/fuse, so the blocked file system was not tried")
        return SKIPPED
    try:
        import fuse  # noqa: F401
    except ImportError:
        print("SKIPPED, NOT PASSED: no python3-fuse, so the blocked file system was not tried")
        return SKIPPED
    src, mnt, mode = (os.path.join(desktop.root, n) for n in ("src", "mnt", "mode"))
    os.makedirs(src)
    os.makedirs(mnt)
    with open(os.path.join(src, "list.txt"), "wb") as f:
        f.write(b"/m/a.mp3\r\n/m/b.mp3\r\n")
    with open(mode, "w") as f:
        f.write("read")
    fs = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "..", "manual", "hangfs.py"),
                           src, mode, mnt, "-f", "-o",
                           "direct_io,attr_timeout=0,entry_timeout=0,negative_timeout=0"])
    try:
        try:
            wait(lambda: os.path.exists(os.path.join(mnt, "list.txt")), 10, "the FUSE folder")
        except AssertionError:
            print("SKIPPED, NOT PASSED: the FUSE folder could not be mounted here")
            return SKIPPED
        process, window = start(desktop, os.path.join(mnt, "list.txt"))
        wait(lambda: os.path.exists(mode + ".hung"), 10, "the player's read to hang")
        pings = Pings(desktop, probe, window)
        time.sleep(0.5)  # a few pings while the read hangs
        longest = pings.stop()
        assert longest < 500, f"the window did not answer for {longest} ms"
        esc_ends(desktop, process, window)
        assert os.path.exists(mode + ".hung"), "the read still hangs: the window went without it"
        # The thread left in the read keeps the process until the file system answers.
        with open(mode, "w") as f:
            f.write("ok")
        assert process.wait(timeout=20) == 0
        print(f"blocked: the window answered within {longest:.0f} ms while the read hung")
    finally:
        with open(mode, "w") as f:
            f.write("ok")
        subprocess.run(["fusermount3", "-u", mnt], check=False)
        fs.wait(timeout=20)
    return 0


def special(desktop, probe):
    fifo = os.path.join(desktop.root, "fifo.txt")
    os.mkfifo(fifo)
    zero = os.path.join(desktop.root, "z.txt")
    os.symlink("/dev/zero", zero)
    for path in (fifo, zero):
        process, window = start(desktop, path)
        box = desktop.wait_window("^エラー$", 10)
        pings = Pings(desktop, probe, window)
        time.sleep(0.3)
        longest = pings.stop()
        assert longest < 500, f"{path}: the window did not answer for {longest} ms"
        desktop.xdotool("windowactivate", "--sync", box, check=False)
        desktop.xdotool("key", "--clearmodifiers", "Return")
        wait(lambda: not desktop.windows("^エラー$"), 10, "the box to close")
        esc_ends(desktop, process, window)
        assert process.wait(timeout=20) == 0
        os.remove(desktop.ini)
        print(f"special: {os.path.basename(path)} refused, the window answered within"
              f" {longest:.0f} ms")
    return 0


def million(desktop, probe, bound="bounded"):
    entries = 1_000_000
    playlist = os.path.join(desktop.root, "million.txt")
    with open(playlist, "wb") as f:
        f.write(b"".join(b"/home/user/Music/Artist Name/Album Title/track-%07d.mp3\r\n" % i
                         for i in range(entries)))
    size = os.path.getsize(playlist)
    process, window = start(desktop)
    # The first show writes the settings while input waits: keys pressed meanwhile are dropped.
    wait(lambda: settings_written(desktop), 20, "the first settings to be written")

    def key(keys):
        desktop.xdotool("windowactivate", "--sync", window, check=False)
        desktop.xdotool("key", "--clearmodifiers", keys)

    def open_dialog():
        """Ctrl+O until the dialog shows: the last save's file is in place before the save has
        synced its folder, and until then input waits and the key is dropped."""
        for _ in range(20):
            key("ctrl+o")
            try:
                return desktop.wait_window("^開く$", 3)
            except AssertionError:
                pass
        raise AssertionError("Ctrl+O never opened the dialog")

    opened, saved = [], []
    for round_ in range(ROUNDS):
        # A name of its own each round: the caption tells when this Open is over.
        name = f"million{round_}.txt"
        os.rename(playlist, os.path.join(desktop.root, name))
        playlist = os.path.join(desktop.root, name)
        dialog = open_dialog()
        desktop.xdotool("windowactivate", "--sync", dialog, check=False)
        desktop.xdotool("type", "--delay", "20", playlist)
        pings = Pings(desktop, probe, window)
        desktop.xdotool("key", "Return")
        wait(lambda: desktop.title(window).startswith("Quilo - " + name), 60, "the list")
        time.sleep(0.3)  # the list's first paint, pinged too
        opened.append(pings.stop())

        os.remove(playlist)
        pings = Pings(desktop, probe, window)
        key("ctrl+s")
        wait(lambda: os.path.exists(playlist) and os.path.getsize(playlist) == size, 60,
             "the list to be saved")
        time.sleep(0.3)
        saved.append(pings.stop())
    print(f"million: the longest unanswered ping, ms, in {ROUNDS} rounds: Open {opened},"
          f" Save {saved}")
    for name, figures in (("Open", opened), ("Save", saved)):
        if bound == "bounded":
            assert statistics.median(figures) <= ANSWER_MS, (name, figures)
            assert max(figures) <= 2 * ANSWER_MS, (name, figures)
    esc_ends(desktop, process, window)
    assert process.wait(timeout=20) == 0
    return 0


def main(player, probe, case, *options):
    with Desktop(player) as desktop:
        return {"blocked": blocked, "special": special, "million": million}[case](desktop, probe,
                                                                                 *options)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
