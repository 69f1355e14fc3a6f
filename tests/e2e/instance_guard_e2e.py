"""End to end: the single-instance guard where its surroundings are unusual or hostile.

Without a runtime folder the instances meet in the user's state folder; a lock file that cannot
be opened does not cost the running instance its socket; the socket drops peers that send too
much or nothing; 50 launches at the same moment give one window.

usage: instance_guard_e2e.py PLAYER
"""

import os
import socket
import stat
import sys
import time

from desktop import Desktop, wait

WINDOW = "^Quilo( - .*)?$"
LAUNCHES = 50


def one_window(desktop):
    window = desktop.wait_window(WINDOW)
    time.sleep(1)
    windows = desktop.windows(WINDOW)
    assert windows == [window], f"{len(windows)} windows"
    return window


def ended(process, timeout=20):
    assert process.wait(timeout=timeout) == 0, "a later launch did not end by itself"


def meets_in_the_state_folder(player):
    """Without XDG_RUNTIME_DIR: $XDG_STATE_HOME/quilo, else ~/.local/state/quilo, made 0700."""
    desktop = Desktop(player)
    try:
        cases = [
            ({"XDG_RUNTIME_DIR": None,
              "XDG_STATE_HOME": os.path.join(desktop.root, "state")},
             os.path.join(desktop.root, "state", "quilo")),
            ({"XDG_RUNTIME_DIR": None, "XDG_STATE_HOME": None},
             os.path.join(desktop.home, ".local", "state", "quilo")),
        ]
        for env, folder in cases:
            first = desktop.start(env=env)
            desktop.wait_window(WINDOW)
            wait(lambda: os.path.exists(os.path.join(folder, " Class")), 20, f"a socket in {folder}")
            assert stat.S_IMODE(os.lstat(folder).st_mode) == 0o700, f"{folder} is not private"
            ended(desktop.start(env=env))
            one_window(desktop)
            first.kill()
            first.wait()
            wait(lambda: not desktop.windows(WINDOW), 20, "the window to go")
        print("state folder: passed")
    finally:
        desktop.close()


def keeps_the_socket_without_the_lock(player):
    """A launch that cannot open the lock file leaves the socket to the instance holding it."""
    desktop = Desktop(player)
    try:
        first = desktop.start()
        desktop.wait_window(WINDOW)
        lock = os.path.join(desktop.runtime, " Class.lock")
        sock = os.path.join(desktop.runtime, " Class")
        os.unlink(lock)
        os.mkdir(lock)
        listening = os.lstat(sock).st_ino
        ended(desktop.start())
        one_window(desktop)
        assert os.lstat(sock).st_ino == listening, "the socket was replaced"
        assert first.poll() is None

        # With nobody answering it runs unguarded and still leaves the socket alone.
        first.kill()
        first.wait()
        lone = desktop.start()
        desktop.wait_window(WINDOW)
        assert lone.poll() is None, "the launch without a lock did not start"
        assert os.lstat(sock).st_ino == listening, "the socket was replaced"
        print("socket without the lock: passed")
    finally:
        desktop.close()


def connect(path):
    peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    peer.settimeout(5)
    deadline = time.monotonic() + 5
    while True:
        try:
            peer.connect(path)
            return peer
        except BlockingIOError:  # the backlog is full until the instance accepts
            if time.monotonic() > deadline:
                raise
            time.sleep(0.01)


def closed_by_the_other_end(peer):
    try:
        return peer.recv(1) == b""
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False


def open_descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


def drops_hostile_peers(player):
    desktop = Desktop(player)
    try:
        first = desktop.start()
        window = desktop.wait_window(WINDOW)
        sock = os.path.join(desktop.runtime, " Class")
        time.sleep(0.5)
        descriptors = open_descriptors(first.pid)
        rss = rss_kib(first.pid)

        # An endless line: the instance stops reading and hangs up.
        flood = connect(sock)
        try:
            for _ in range(64):
                flood.sendall(b"x" * (1 << 20))
            raise AssertionError("64 MiB without a line end were taken")
        except (BrokenPipeError, ConnectionResetError):
            pass
        flood.close()
        assert rss_kib(first.pid) < rss + 16 * 1024, "the instance buffered the flood"

        # A line longer than any request, and peers that never speak.
        long = connect(sock)
        long.sendall(b"restore" + b" " * 300 + b"\n")
        silent = [connect(sock) for _ in range(200)]
        started = time.monotonic()
        assert closed_by_the_other_end(long), "a long line was kept"
        for peer in silent:
            assert closed_by_the_other_end(peer), "a silent peer was kept"
            peer.close()
        assert time.monotonic() - started < 5, "silent peers were kept too long"
        long.close()
        wait(lambda: open_descriptors(first.pid) <= descriptors, 5, "the descriptors to close")

        # The channel still works for a real request.
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows(WINDOW), 20, "the window to hide in the tray")
        request = connect(sock)
        request.sendall(b"restore\n")
        assert closed_by_the_other_end(request)
        request.close()
        desktop.wait_window(WINDOW)
        print("hostile peers: passed")
    finally:
        desktop.close()


def many_launches_give_one_window(player):
    desktop = Desktop(player)
    try:
        launches = [desktop.start() for _ in range(LAUNCHES)]
        wait(lambda: sum(p.poll() is None for p in launches) <= 1, 180, "the later launches to end")
        running = [p for p in launches if p.poll() is None]
        assert len(running) == 1, f"{len(running)} instances run"
        failed = [p.returncode for p in launches if p.poll() not in (None, 0)]
        assert not failed, f"launches ended with {failed}"
        one_window(desktop)
        print(f"{LAUNCHES} launches: passed")
    finally:
        desktop.close()


def main(player):
    meets_in_the_state_folder(player)
    keeps_the_socket_without_the_lock(player)
    drops_hostile_peers(player)
    many_launches_give_one_window(player)
    print("4 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
