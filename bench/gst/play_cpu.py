#!/usr/bin/env python3
"""The CPU that playing costs through the media device, and in the whole player, against
gst-launch-1.0's own playbin.

Run from the source folder with one command (it builds the driver and the player):
  cmake -S . -B build-gst -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILO_BENCH=ON &&
    cmake --build build-gst --target bench_gst_play_cpu
or directly: bench/gst/play_cpu.py DRIVER [PLAYER]. With PLAYER (build/app/quilo) the whole
player is measured too, so the script must then run on a virtual display and a session bus of
its own: xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bench/gst/play_cpu.py ...
Environment: QUILO_BENCH_ROUNDS (default 11), QUILO_BENCH_SECONDS (the measured stretch of each
run, default 20).

Both sides play the same generated 60 s stereo track (128 kbit/s CBR, made with lame) in real
time into the same sink: a null sink of a private PulseAudio server started for the run when
`pulseaudio` is installed (apt-get install --no-install-recommends pulseaudio pulseaudio-utils;
the sink a desktop player meets, whose position queries cost the most), otherwise
"fakesink sync=true" (the line printed says which). The device is driven as the player drives
it (quilo_gst_play_driver: BoundedDevice over PlaybinDevice, its stream asked for every 400 ms).
The player runs as the end-to-end tests start it (a copy with a fresh home, openbox on the
display); the track is added through its Add-file dialog and played with Return, and its run is
measured once the running caption counts. Its sink is the desktop's (autoaudiosink), which picks
the private server's sink, or without one falls back to "fakesink sync=true": the script checks
that it picks the sink playbin is given. A run's CPU is the time its threads spent on a processor (/proc/PID/task/*/schedstat) from one
second after playing started until QUILO_BENCH_SECONDS later. Rounds run both in a shuffled
order; the figure is the median of the ratios within a round, with its 95% interval.
"""
import glob
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "e2e"))
from desktop import Desktop, wait  # noqa: E402
from paired import median_interval, ratio_line  # noqa: E402

TARGET = 1.1
SETTLE = 1.0
ROUNDS = int(os.environ.get("QUILO_BENCH_ROUNDS", "11"))
SECONDS = float(os.environ.get("QUILO_BENCH_SECONDS", "20"))


def make_track(folder):
    """60 s of two tones and some noise, stereo, as 128 kbit/s MPEG-1 Layer III."""
    rate, source = 44100, os.path.join(folder, "track.wav")
    rng = random.Random(1)
    with wave.open(source, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        for second in range(60):
            frames = bytearray()
            for i in range(second * rate, (second + 1) * rate):
                a = int(6000 * math.sin(2 * math.pi * 440 * i / rate) +
                        3000 * math.sin(2 * math.pi * 660 * i / rate) + rng.randint(-1500, 1500))
                frames += struct.pack("<hh", a, -a)
            w.writeframes(bytes(frames))
    track = os.path.join(folder, "track.mp3")
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-t", "--cbr", "-b", "128", source,
                    track], check=True)
    return track


def start_sound_server(folder):
    """A private PulseAudio server with a null sink, or nothing when none is installed."""
    if not shutil.which("pulseaudio"):
        return None, None
    socket = os.path.join(folder, "pulse.sock")
    server = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
         "-L", "module-null-sink", "-L",
         f"module-native-protocol-unix socket={socket} auth-anonymous=1"],
        env=dict(os.environ, HOME=folder), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    address = "unix:" + socket
    for _ in range(100):
        if subprocess.run(["pactl", "info"], env=dict(os.environ, PULSE_SERVER=address),
                          capture_output=True).returncode == 0:
            return server, address
        time.sleep(0.1)
    server.kill()
    sys.exit("the private sound server did not start")


def cpu_ns(pid):
    """The time every thread of the process has spent on a processor so far."""
    total = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended just now
    return total


def measure(pid, alive):
    """Seconds of CPU per second of playing, over SECONDS after a settling second."""
    time.sleep(SETTLE)
    before, start = cpu_ns(pid), time.monotonic()
    time.sleep(SECONDS)
    used, elapsed = cpu_ns(pid) - before, time.monotonic() - start
    if not alive():
        sys.exit(f"process {pid} ended while it was measured")
    return used / 1e9 / elapsed


def cpu_while_playing(argv, marker, env):
    """Seconds of CPU per second of a program that prints marker once it plays."""
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                            text=True)
    for line in proc.stdout:
        if line.startswith(marker):
            break
    else:
        sys.exit(f"{argv[0]} did not play: {proc.stderr.read().strip()}")
    try:
        return measure(proc.pid, lambda: proc.poll() is None)
    finally:
        proc.kill()
        proc.wait()
        proc.stdout.close()
        proc.stderr.close()


def player_cpu(player, track, env):
    """Seconds of CPU per second of the whole player playing track."""
    with Desktop(player) as desktop:
        desktop.env.update((name, env[name]) for name in ("PULSE_SERVER",) if name in env)
        process = desktop.start()
        window = desktop.wait_window("^Quilo$")
        desktop.add_and_play(window, track)
        wait(lambda: "[ 00:00:01 ]" in desktop.title(window), 20, "the running caption")
        return measure(process.pid, lambda: process.poll() is None)


def desktop_sink(env):
    """The element autoaudiosink picks in env, as the player's device makes it."""
    out = subprocess.run(["gst-launch-1.0", "-v", "audiotestsrc", "num-buffers=1", "!",
                          "autoaudiosink"], env=env, capture_output=True, text=True).stdout
    found = re.search(r"GstAutoAudioSink:[^/]+/(Gst\w+):", out)
    return found.group(1) if found else "none"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: play_cpu.py DRIVER [PLAYER]")
    driver, player = sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else None
    if player and not (os.environ.get("DISPLAY") and os.environ.get("DBUS_SESSION_BUS_ADDRESS")):
        sys.exit("the player is measured on a display and a session bus of the script's own: "
                 "run it under xvfb-run -a and dbus-run-session")
    with tempfile.TemporaryDirectory(prefix="quilo-play-cpu-") as folder:
        track = make_track(folder)
        server, address = start_sound_server(folder)
        try:
            # gst-launch's messages are translated; the marker is the untranslated one.
            env = dict(os.environ, LC_ALL="C")
            if address:
                env["PULSE_SERVER"] = address
                sink, element = "pulsesink", "GstPulseSink"
                told = "pulsesink into a private PulseAudio null sink"
            else:
                sink, element = "fakesink sync=true", "GstFakeSink"
                told = "fakesink sync=true (no pulseaudio installed)"
            runs = {
                "device": lambda: cpu_while_playing(
                    [driver, track, str(int(SECONDS + SETTLE + 5)), sink], "playing", env),
                "playbin": lambda: cpu_while_playing(
                    ["gst-launch-1.0", "playbin", "uri=file://" + track, "audio-sink=" + sink],
                    "Setting pipeline to PLAYING", env),
            }
            if player:
                if (picked := desktop_sink(env)) != element:
                    sys.exit(f"the player's sink would be {picked}, not {element} as playbin's")
                runs["player"] = lambda: player_cpu(player, track, env)
            cpu = {name: [] for name in runs}
            for _ in range(ROUNDS):
                order = list(runs)
                random.shuffle(order)
                for name in order:
                    cpu[name].append(runs[name]())
        finally:
            if server:
                server.kill()
                server.wait()
    print(f"Playing, {ROUNDS} rounds of {SECONDS:.0f} s into {told}:")
    for name in runs:
        med, low, high = median_interval(cpu[name])
        print(f"  {name:<8} {100 * med:.3f}% of a core [{100 * low:.3f}, {100 * high:.3f}]")
    print(ratio_line("device / gst-launch-1.0 playbin", cpu["device"], cpu["playbin"], TARGET))
    if player:
        print(ratio_line("player / gst-launch-1.0 playbin", cpu["player"], cpu["playbin"],
                         TARGET))
    return 0


if __name__ == "__main__":
    sys.exit(main())
