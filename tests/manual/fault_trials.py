#!/usr/bin/python3
"""Fault trials of the real player, run by hand: a sound server that freezes or dies, files on a
FUSE folder whose calls hang, a held Return, the wall clock stepped. Each prints what the user
sees and how long the window takes to go after Esc (or SIGTERM), and whether the settings file
was written. Needs pulseaudio, pulseaudio-utils, gstreamer1.0-pulseaudio, python3-fuse, fuse3,
faketime, lame, and the e2e packages; run under xvfb-run as root (FUSE mounts).

usage: fault_trials.py PLAYER [TRIAL...]   (trials: see TRIALS below; all by default)
"""

import math
import os
import random
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import Desktop, wait, write_settings  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = tempfile.mkdtemp(prefix="quilo-faults-")
SRC, MNT, MODE = (os.path.join(ROOT, n) for n in ("src", "mnt", "mode"))
SOCKET = os.path.join(ROOT, "pulse", "sock")
PULSE = "unix:" + SOCKET


def make_tracks():
    os.makedirs(SRC)
    rate = 44100
    for name, seconds in (("tone3", 3), ("tone20", 20)):
        with wave.open(os.path.join(ROOT, name + ".wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(
                struct.pack("<h", int(3000 * math.sin(2 * math.pi * 440 * i / rate)))
                for i in range(rate * seconds)))
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-t", "--cbr", "-b", "128",
                        os.path.join(ROOT, name + ".wav"), os.path.join(SRC, name + ".mp3")],
                       check=True)


def pulse():
    if getattr(pulse, "process", None) and pulse.process.poll() is None:
        return pulse.process
    os.makedirs(os.path.dirname(SOCKET), exist_ok=True)
    pulse.process = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
         "-L", "module-null-sink", "-L",
         f"module-native-protocol-unix socket={SOCKET} auth-anonymous=1"],
        env=dict(os.environ, HOME=os.path.dirname(SOCKET)), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    wait(lambda: subprocess.run(["pactl", "info"], env=dict(os.environ, PULSE_SERVER=PULSE),
                                capture_output=True).returncode == 0, 10, "the sound server")
    return pulse.process


def mount(mode):
    with open(MODE, "w") as f:
        f.write(mode)
    if not os.path.ismount(MNT):
        os.makedirs(MNT, exist_ok=True)
        subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "hangfs.py"), SRC, MODE, MNT,
                          "-o", "direct_io,attr_timeout=0,entry_timeout=0,negative_timeout=0"])
        wait(lambda: os.path.exists(os.path.join(MNT, "tone3.mp3")), 10, "the FUSE folder")


class Player:
    def __init__(self, player, env=None):
        self.d = Desktop(player)
        write_settings(self.d.ini, ["40", "40", "640", "420", "0", "0", "1", "0", "0",
                                    "", "", "300", "70", "90"])
        self.p = self.d.start(env=dict({"PULSE_SERVER": PULSE}, **(env or {})))
        self.w = self.d.wait_window("^Quilo")

    def title(self):
        return self.d.title(self.w)

    def key(self, *keys):
        self.d.xdotool("windowactivate", "--sync", self.w, check=False)
        self.d.xdotool("key", "--clearmodifiers", *keys)

    def add(self, path):
        self.key("alt+e")
        self.d.xdotool("key", "i")
        dialog = self.d.wait_window("^開く$")
        self.d.xdotool("windowactivate", "--sync", dialog, check=False)
        self.d.xdotool("type", "--delay", "10", path)
        self.d.xdotool("key", "Return")
        wait(lambda: self.title().endswith("*"), 20, "the entry")
        self.key("ctrl+Home")
        self.key("Down")

    def playing(self, second):
        wait(lambda: f"[ 00:00:{second:02d} ]" in self.title(), 30, f"{second} s played")

    def box(self):
        for name in ("^内部エラー$", "^エラー$"):
            found = self.d.windows(name)
            if found:
                return name.strip("^$")
        return None

    def watch(self, seconds):
        """What the user sees for a while: the captions in order, and a box if one comes."""
        start = time.monotonic()
        titles = []
        while time.monotonic() < start + seconds:
            t = self.title()
            if not titles or titles[-1] != t:
                titles.append(t)
            box = self.box()
            if box:
                return f"box {box} after {time.monotonic() - start:.2f} s", titles
            time.sleep(0.05)
        return "no box", titles

    def leave(self, how="Esc"):
        if self.box():
            self.d.xdotool("key", "Escape")
            wait(lambda: not self.box(), 10, "the box to close")
        before = os.stat(self.d.ini).st_mtime_ns
        start = time.monotonic()
        if how == "Esc":
            self.key("Escape")
            # The list is modified: the close question comes first, answered "No" at once.
            question = wait(lambda: self.d.windows("^確認$") or not self.title(), 20,
                            "the close question")
            if question and question is not True:
                self.d.xdotool("windowactivate", "--sync", question[0], check=False)
                self.d.xdotool("key", "--clearmodifiers", "alt+n")
        else:
            self.p.send_signal(signal.SIGTERM)
        wait(lambda: self.d.xdotool("getwindowname", self.w, check=False) == "", 60, "the end")
        gone = time.monotonic() - start
        rc = self.p.wait(timeout=60)
        reaped = time.monotonic() - start
        written = os.stat(self.d.ini).st_mtime_ns != before
        return (f"{how}: window gone after {gone:.2f} s, process reaped after {reaped:.2f} s, "
                f"exit {rc}, settings written: {written}")

    def close(self):
        self.d.close()


def frozen(player, then):
    """The sound server stopped (SIGSTOP) in mid-track, then Stop, Esc, SIGTERM or the end."""
    server = pulse()
    p = Player(player)
    try:
        p.add(os.path.join(SRC, "tone3.mp3" if then == "end" else "tone20.mp3"))
        p.key("Return")
        p.playing(1)
        server.send_signal(signal.SIGSTOP)
        if then == "stop":
            p.key("alt+p")
            p.d.xdotool("key", "s")
            seen = p.watch(1)
        elif then == "end":
            seen = p.watch(10)
        else:
            seen = ("", [p.title()])
        return f"{seen[0]}; captions {seen[1][-2:]}; " + p.leave("SIGTERM" if then == "term"
                                                                  else "Esc")
    finally:
        server.send_signal(signal.SIGCONT)
        p.close()


def killed(player):
    """The sound server killed in mid-track."""
    server = pulse()
    p = Player(player)
    try:
        p.add(os.path.join(SRC, "tone20.mp3"))
        p.key("Return")
        p.playing(2)
        server.kill()
        server.wait()
        seen = p.watch(10)
        return f"{seen[0]}; captions {seen[1][-2:]}; " + p.leave()
    finally:
        p.close()


def hung_file(player, how, esc_inside=False):
    """A track on the FUSE folder whose status, reads, tail or middle hang."""
    pulse()
    mount("ok")
    size = os.path.getsize(os.path.join(SRC, "tone20.mp3"))
    p = Player(player)
    try:
        p.add(os.path.join(MNT, "tone20.mp3"))
        modes = {"stat": "stat", "read": "read", "tail": f"from:{size - 4096}",
                 "mid": f"from:{size // 2}"}
        if how == "mid":
            p.key("Return")
            p.playing(1)
            mount(modes[how])
        else:
            mount(modes[how])
            p.key("Return")
        if esc_inside:
            time.sleep(1)
            return "Esc 1 s into the hang; " + p.leave()
        seen = p.watch(30)
        return f"{seen[0]}; captions {seen[1][-2:]}; " + p.leave()
    finally:
        mount("ok")
        p.close()


def held_return(player):
    """Return held down for 3 s on an entry: how many audio streams the server saw."""
    pulse()
    p = Player(player)
    try:
        p.add(os.path.join(SRC, "tone20.mp3"))
        p.key("Return")
        p.playing(1)
        p.key("alt+p")
        p.d.xdotool("key", "s")
        events = subprocess.Popen(["pactl", "subscribe"], env=dict(os.environ, PULSE_SERVER=PULSE),
                                  stdout=subprocess.PIPE, text=True)
        time.sleep(0.3)
        p.d.xdotool("keydown", "Return")
        time.sleep(3)
        p.d.xdotool("keyup", "Return")
        time.sleep(0.5)
        events.terminate()
        streams = sum("'new' on sink-input" in line for line in events.communicate()[0].splitlines())
        return f"{streams} new audio streams (one play makes 3); caption {p.title()!r}; " + p.leave()
    finally:
        p.close()


def clock_step(player, step):
    """The wall clock stepped an hour in mid-track, the monotonic clock left alone."""
    pulse()
    stamp = os.path.join(ROOT, "faketime")
    with open(stamp, "w") as f:
        f.write("+0\n")
    p = Player(player, env={"LD_PRELOAD": "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1",
                            "FAKETIME_TIMESTAMP_FILE": stamp, "FAKETIME_NO_CACHE": "1",
                            "FAKETIME_DONT_FAKE_MONOTONIC": "1"})
    try:
        p.add(os.path.join(SRC, "tone20.mp3"))
        p.key("Return")
        p.playing(3)
        with open(stamp, "w") as f:
            f.write(step + "\n")
        time.sleep(3)
        return f"3 s after the step the caption reads {p.title()!r}; " + p.leave()
    finally:
        p.close()


TRIALS = {
    "frozen-stop": lambda pl: frozen(pl, "stop"),
    "frozen-esc": lambda pl: frozen(pl, "esc"),
    "frozen-term": lambda pl: frozen(pl, "term"),
    "frozen-end": lambda pl: frozen(pl, "end"),
    "killed": killed,
    "hung-stat": lambda pl: hung_file(pl, "stat"),
    "hung-read": lambda pl: hung_file(pl, "read"),
    "hung-tail": lambda pl: hung_file(pl, "tail"),
    "hung-mid": lambda pl: hung_file(pl, "mid"),
    "hung-read-esc": lambda pl: hung_file(pl, "read", esc_inside=True),
    "held-return": held_return,
    "clock-back": lambda pl: clock_step(pl, "-1h"),
    "clock-forward": lambda pl: clock_step(pl, "+1h"),
}


def main(player, names):
    make_tracks()
    try:
        for name in names or TRIALS:
            print(f"{name}: {TRIALS[name](player)}", flush=True)
    finally:
        if os.path.ismount(MNT):
            subprocess.run(["fusermount3", "-u", MNT])
        if getattr(pulse, "process", None):
            pulse.process.kill()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
