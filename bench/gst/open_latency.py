#!/usr/bin/env python3
# Open-to-playing latency of the media device against gst-launch-1.0 playbin on the same file.
# Run from the source folder with one command (it builds the driver and makes the fixtures):
#   cmake -S . -B build-gst -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILO_BENCH=ON &&
#     cmake --build build-gst --target bench_gst_open_latency
# or directly: bench/gst/open_latency.py DRIVER FILE [RUNS]. It exits non-zero when the device
# takes more than 1.2 times as long as gst-launch.
#
# Both sides are fresh processes timed by this script from spawn until the pipeline has
# prerolled and PLAYING has been requested: the driver prints "playing" after Play() answers,
# gst-launch prints "Setting pipeline to PLAYING ..." just before it asks (so gst-launch gets
# the benefit of the doubt). Both play into "fakesink sync=true". Runs alternate between the
# two so that cache and frequency drift hit both alike; the figures are medians.
import os
import pathlib
import statistics
import subprocess
import sys
import time

TARGET_RATIO = 1.2


def time_until(argv, marker, env):
    """Milliseconds from spawn until a stdout line starts with marker, and that line; the process
    is then ended."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                            text=True)
    elapsed, found = None, ""
    for line in proc.stdout:
        if line.startswith(marker):
            elapsed, found = (time.perf_counter() - start) * 1000.0, line
            break
    proc.kill()
    proc.wait()
    proc.stdout.close()
    if elapsed is None:
        sys.exit(f"no '{marker}' from {argv[0]}")
    return elapsed, found


def field(line, name):
    """The number after name= in a line of the driver."""
    return float(next(w for w in line.split() if w.startswith(name + "=")).split("=")[1])


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: open_latency.py DRIVER FILE [RUNS]")
    driver, path = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 30
    # gst-launch's messages are translated; the marker is the untranslated one.
    env = dict(os.environ, LC_ALL="C")
    device_argv = [driver, str(path)]
    launch_argv = ["gst-launch-1.0", "playbin", "uri=" + path.as_uri(),
                   "audio-sink=fakesink sync=true"]
    launch_marker = "Setting pipeline to PLAYING"

    # One unmeasured run each warms the registry and the page cache.
    time_until(device_argv, "playing", env)
    time_until(launch_argv, launch_marker, env)
    device, launch, inside = [], [], []
    for _ in range(runs):
        elapsed, line = time_until(device_argv, "playing", env)
        device.append(elapsed)
        inside.append(field(line, "open_play_ms"))
        launch.append(time_until(launch_argv, launch_marker, env)[0])

    warm = subprocess.run([driver, str(path), "--warm", "20"], capture_output=True, text=True,
                          env=env, check=True).stdout.splitlines()[-1]
    d, g = statistics.median(device), statistics.median(launch)
    ratio = d / g
    print(f"file: {path} ({runs} runs each, medians)")
    print(f"device open-to-playing (new process): {d:7.2f} ms")
    print(f"gst-launch-1.0 playbin (new process): {g:7.2f} ms")
    print(f"ratio device / gst-launch:            {ratio:7.2f}  (target <= {TARGET_RATIO})")
    print(f"device, first Open+Play in process:   {statistics.median(inside):7.2f} ms")
    print(f"device, later Open+Play in process:   {field(warm, 'open_play_ms'):7.2f} ms")
    return 0 if ratio <= TARGET_RATIO else 1


if __name__ == "__main__":
    sys.exit(main())
