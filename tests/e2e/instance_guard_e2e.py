"""End to end: the single-instance guard where its surroundings are unusual or hostile.

The instances meet in a folder "quilo" of the runtime folder, or without one of the user's state
folder; the locked folder cannot be taken from the running instance, and its socket goes at a
clean exit; a stopped player is reported by the launch that gets no answer; the socket drops
peers that send too much or nothing, serves a bounded number at a time and neither spins nor
starves the player of descriptors under 1,100 idle connections; 50 launches at the same moment
give one window.

usage: instance_guard_e2e.py PLAYER (on a session bus of its own)
"""

import os
import resource
import signal
import socket
import stat
import subprocess
import sys
import time

from desktop import Desktop, wait

WINDOW = "^Quilo( - .*)?$"
LAUNCHES = 50
OUTPUT_TAIL = 4000  # of each of the many launches, on a failure


def one_window(desktop):
    window = desktop.wait_window(WINDOW)
    time.sleep(1)
    windows = desktop.windows(WINDOW)
    assert windows == [window], f"{len(windows)} windows"
    return window


def ended(process, timeout=20):
    assert process.wait(timeout=timeout) == 0, "a later launch did not end by itself"


def folder_of(desktop):
    return os.path.join(desktop.runtime, "quilo")


def socket_of(desktop):
    return os.path.join(folder_of(desktop), "socket")


def meets_in_the_state_folder(player):
    """Without XDG_RUNTIME_DIR: $XDG_STATE_HOME/quilo, else ~/.local/state/quilo, made 0700."""
    with Desktop(player, output_tail=OUTPUT_TAIL) as desktop:
        cases = [
            ({}, folder_of(desktop)),
            ({"XDG_RUNTIME_DIR": None,
              "XDG_STATE_HOME": os.path.join(desktop.root, "state")},
             os.path.join(desktop.root, "state", "quilo")),
            ({"XDG_RUNTIME_DIR": None, "XDG_STATE_HOME": None},
             os.path.join(desktop.home, ".local", "state", "quilo")),
        ]
        for env, folder in cases:
            first = desktop.start(env=env)
            desktop.wait_window(WINDOW)
            wait(lambda: os.path.exists(os.path.join(folder, "socket")), 20, f"a socket in {folder}")
            assert stat.S_IMODE(os.lstat(folder).st_mode) == 0o700, f"{folder} is not private"
            ended(desktop.start(env=env))
            one_window(desktop)
            # A clean end takes the socket away.
            first.send_signal(signal.SIGTERM)
            assert first.wait(timeout=20) == 0, "SIGTERM did not end the player"
            assert os.listdir(folder) == [], os.listdir(folder)
            wait(lambda: not desktop.windows(WINDOW), 20, "the window to go")
        print("meeting folders: passed")


def the_lock_stays_with_the_running_player(player):
    """Nothing the user can delete in the folder lets a second instance start; a stopped
    player is reported by the launch, which ends non-zero."""
    with Desktop(player, output_tail=OUTPUT_TAIL) as desktop:
        first = desktop.start()
        desktop.wait_window(WINDOW)
        folder = folder_of(desktop)
        try:
            os.rmdir(folder)
            raise AssertionError("the locked folder was removed")
        except OSError:
            pass

        # With its socket deleted the player can no longer be reached, but it is not replaced.
        os.unlink(socket_of(desktop))
        later = desktop.start()
        assert later.wait(timeout=30) == 1, "a launch with nobody answering did not fail"
        assert b"does not answer" in later.stdout.read()
        one_window(desktop)
        first.kill()
        first.wait()

        # A stopped player: the launch gives up within a few seconds and says so; the player,
        # once it runs again, does not act behind its back.
        first = desktop.start()
        window = desktop.wait_window(WINDOW)
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows(WINDOW), 20, "the window to hide in the tray")
        first.send_signal(signal.SIGSTOP)
        started = time.monotonic()
        stopped = desktop.start()
        code = stopped.wait(timeout=30)
        took = time.monotonic() - started
        first.send_signal(signal.SIGCONT)
        assert code == 1 and took < 15, (code, took)
        assert b"does not answer" in stopped.stdout.read()
        # Answered after the given-up request, which would have shown the window.
        assert ask(socket_of(desktop), b"bogus\0\0") == b"refused\n"
        assert not desktop.windows(WINDOW), "a request given up on was served"
        ended(desktop.start())
        desktop.wait_window(WINDOW)
        print("lock and answers: passed")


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


def ask(path, request):
    """A peer of our own: sends request and returns what the instance answers, b"" for none."""
    peer = connect(path)
    peer.sendall(request)
    answer = b""
    try:
        while not answer.endswith(b"\n"):
            more = peer.recv(64)
            if not more:
                break
            answer += more
    except (ConnectionResetError, socket.timeout):
        pass
    peer.close()
    return answer


def drops_hostile_peers(player):
    with Desktop(player, output_tail=OUTPUT_TAIL) as desktop:
        first = desktop.start()
        window = desktop.wait_window(WINDOW)
        sock = socket_of(desktop)
        time.sleep(0.5)
        descriptors = open_descriptors(first.pid)
        rss = rss_kib(first.pid)

        # An endless request: the instance stops reading and hangs up.
        flood = connect(sock)
        try:
            for _ in range(64):
                flood.sendall(b"x" * (1 << 20))
            raise AssertionError("64 MiB without a request's end were taken")
        except (BrokenPipeError, ConnectionResetError):
            pass
        flood.close()
        assert rss_kib(first.pid) < rss + 16 * 1024, "the instance buffered the flood"

        # Requests that are no launch's, and peers that never speak: 32 served at a time, each
        # dropped after half a second.
        assert ask(sock, b"restore\n\0\0") == b"refused\n"
        assert ask(sock, b"raise\0open=\0\0") == b"refused\n"
        silent = [connect(sock) for _ in range(200)]
        started = time.monotonic()
        for peer in silent:
            assert closed_by_the_other_end(peer), "a silent peer was kept"
            peer.close()
        assert time.monotonic() - started < 10, "silent peers were kept too long"
        wait(lambda: open_descriptors(first.pid) <= descriptors, 5, "the descriptors to close")

        # The channel still works for a real request.
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows(WINDOW), 20, "the window to hide in the tray")
        assert ask(sock, b"raise\0\0") == b"ok\n"
        desktop.wait_window(WINDOW)
        print("hostile peers: passed")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def media_call(desktop):
    """Seconds the player takes to answer a media-control property read."""
    started = time.monotonic()
    result = subprocess.run(["gdbus", "call", "--session", "--timeout", "20", "--dest",
                             "org.mpris.MediaPlayer2.quilo", "--object-path",
                             "/org/mpris/MediaPlayer2", "--method",
                             "org.freedesktop.DBus.Properties.Get",
                             "org.mpris.MediaPlayer2.Player", "PlaybackStatus"],
                            env=desktop.env, capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    return time.monotonic() - started


def idle_connections_near_the_descriptor_limit(player):
    """1,100 connections that never speak, with the player 40 descriptors short of its limit:
    it neither spins nor blocks a media call, and serves a launch once they have gone."""
    with Desktop(player, output_tail=OUTPUT_TAIL) as desktop:
        first = desktop.start()
        window = desktop.wait_window(WINDOW)
        wait(lambda: subprocess.run(["gdbus", "introspect", "--session", "--dest",
                                     "org.mpris.MediaPlayer2.quilo", "--object-path",
                                     "/org/mpris/MediaPlayer2"], env=desktop.env,
                                    capture_output=True).returncode == 0, 20, "the media controls")
        limit = open_descriptors(first.pid) + 40
        hard = resource.prlimit(first.pid, resource.RLIMIT_NOFILE)[1]
        resource.prlimit(first.pid, resource.RLIMIT_NOFILE, (limit, hard))
        own_hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(own_hard, 4096), own_hard))

        idle = []
        for _ in range(1100):
            peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            peer.setblocking(False)
            try:
                peer.connect(socket_of(desktop))
            except BlockingIOError:  # a full backlog: the rest are kept all the same
                pass
            idle.append(peer)
        cpu = cpu_seconds(first.pid)
        started = time.monotonic()
        took = max(media_call(desktop) for _ in range(5))
        while time.monotonic() - started < 3:
            took = max(took, media_call(desktop))
        share = (cpu_seconds(first.pid) - cpu) / (time.monotonic() - started)
        assert share < 0.5, f"the player used {share:.0%} of a CPU"
        assert took < 2, f"a media call took {took:.1f} s"
        assert open_descriptors(first.pid) < limit, "the player ran out of descriptors"

        for peer in idle:
            peer.close()
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows(WINDOW), 20, "the window to hide in the tray")
        ended(desktop.start())
        desktop.wait_window(WINDOW)
        print(f"idle connections: passed ({share:.0%} of a CPU, media calls within {took:.2f} s)")


def many_launches_give_one_window(player):
    with Desktop(player, output_tail=OUTPUT_TAIL) as desktop:
        launches = [desktop.start() for _ in range(LAUNCHES)]
        wait(lambda: sum(p.poll() is None for p in launches) <= 1, 180, "the later launches to end")
        running = [p for p in launches if p.poll() is None]
        assert len(running) == 1, f"{len(running)} instances run"
        failed = [p.returncode for p in launches if p.poll() not in (None, 0)]
        assert not failed, f"launches ended with {failed}"
        one_window(desktop)
        print(f"{LAUNCHES} launches: passed")


def main(player):
    cases = [meets_in_the_state_folder, the_lock_stays_with_the_running_player,
             drops_hostile_peers, idle_connections_near_the_descriptor_limit,
             many_launches_give_one_window]
    for case in cases:
        case(player)
    print(f"{len(cases)} passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
