#!/usr/bin/python3
"""The session bus's traffic of a playing player under a tray like KDE Plasma's, measured by
hand: a watcher and a host apart (tests/e2e/sni_watcher.py), the host reading all the item's
properties again at each change the item signals, as Plasma's does, and the player playing a
track while dbus-monitor records every message on the bus for SECONDS. Prints the messages and
bytes a second and the largest message. Needs the e2e packages.

usage: tray_traffic.py PLAYER TRACK [SECONDS] [--no-icons]   (inside xvfb-run and
       dbus-run-session; --no-icons: without the icons/ folder beside PLAYER)
"""

import os
import shutil
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from desktop import Desktop, wait, write_settings  # noqa: E402

WATCHER_SCRIPT = os.path.join(HERE, "..", "e2e", "sni_watcher.py")


def started(desktop, mode):
    process = desktop.start(sys.executable, WATCHER_SCRIPT, mode)
    assert process.stdout.readline().strip() == b"ready", f"the {mode} did not start"
    return process


def messages(pcap):
    """The sizes of the messages of a capture in the pcap format dbus-monitor writes."""
    sizes = []
    offset = 24  # the file's header
    while offset + 16 <= len(pcap):
        length = struct.unpack_from("<I", pcap, offset + 8)[0]
        sizes.append(length)
        offset += 16 + length
    return sizes


def main(player, track, seconds="10"):
    seconds = float(seconds)
    with Desktop(player) as desktop:
        # A portable copy's icons go with it (the build's app/ folder has them).
        icons = os.path.join(os.path.dirname(player), "icons")
        if os.path.isdir(icons) and "--no-icons" not in sys.argv:
            shutil.copytree(icons, os.path.join(os.path.dirname(desktop.player), "icons"))
        # Continuous play off and the longest gap: the track plays the whole time.
        write_settings(desktop.ini, ["40", "40", "640", "420", "0", "0", "1", "9", "0",
                                     "", "", "300", "70", "90"])
        watcher = started(desktop, "watcher")
        desktop.start(None, track)
        window = desktop.wait_window("^Quilo")
        assert watcher.stdout.readline().startswith(b"registered "), "the item did not register"
        started(desktop, "host")
        name = os.path.basename(track)
        wait(lambda: desktop.title(window).endswith("] " + name), 20, "the track playing")
        capture = os.path.join(desktop.root, "bus.pcap")
        with open(capture, "wb") as out:
            monitor = subprocess.Popen(["dbus-monitor", "--session", "--pcap"], stdout=out,
                                       stderr=subprocess.DEVNULL)
            time.sleep(seconds)
            monitor.terminate()
            monitor.wait()
        with open(capture, "rb") as f:
            sizes = messages(f.read())
        print(f"{player}: {len(sizes) / seconds:.1f} messages/s, {sum(sizes) / seconds:.0f} "
              f"bytes/s, largest message {max(sizes, default=0)} bytes, over {seconds:g} s")


if __name__ == "__main__":
    main(*[a for a in sys.argv[1:] if a != "--no-icons"][:3])
