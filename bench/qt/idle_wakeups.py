"""Wake-ups of the idle player, hidden in a tray, against a bare Qt window: the context switches
of every thread of each process over a quiet interval, per second. The tray is trayer (XEmbed)
or the end-to-end tests' StatusNotifier watcher and host (sni).

usage: xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
       python3 bench/qt/idle_wakeups.py PLAYER MINIMAL_WINDOW [xembed|sni] [SECONDS]
(MINIMAL_WINDOW: build/bench/qt/quilo_minimal_window)
"""

import glob
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from desktop import Desktop, wait  # noqa: E402


def switches(pid):
    """{thread name: voluntary + involuntary context switches} of a running process."""
    counts = {}
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
        except FileNotFoundError:
            continue
        name = f"{fields['Name'].strip()}[{os.path.basename(os.path.dirname(status))}]"
        counts[name] = (int(fields["voluntary_ctxt_switches"])
                        + int(fields["nonvoluntary_ctxt_switches"]))
    return counts


def rate(pid, seconds):
    before = switches(pid)
    time.sleep(seconds)
    after = switches(pid)
    per_thread = {name: (after[name] - before.get(name, 0)) / seconds
                  for name in after if after[name] != before.get(name, 0)}
    return sum(per_thread.values()), per_thread


def main(player, minimal, tray="xembed", seconds=10.0):
    desktop = Desktop(player)
    try:
        if tray == "sni":
            watcher = desktop.start("/usr/bin/python3", os.path.join(
                os.path.dirname(__file__), "..", "..", "tests", "e2e", "sni_watcher.py"))
            assert watcher.stdout.readline().strip() == b"ready"
        else:
            desktop.start_tray()
        process = desktop.start()
        window = desktop.wait_window("^Quilo$")
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows("^Quilo"), 20, "the window to hide in the tray")
        time.sleep(2)
        total, threads = rate(process.pid, seconds)
        bare = desktop.start(minimal)
        time.sleep(2)
        floor, _ = rate(bare.pid, seconds)
        print(f"player, in the {tray} tray: {total:.2f} wake-ups/s")
        for name, value in sorted(threads.items()):
            print(f"  {name}: {value:.2f}/s")
        print(f"bare Qt window: {floor:.2f} wake-ups/s")
    finally:
        desktop.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], *sys.argv[3:4], *(float(a) for a in sys.argv[4:5]))
