"""End to end: where the real player keeps its settings. A copy in a folder the user may write
keeps them beside itself; a copy in a folder the user may not write (as an installed program)
keeps them in $XDG_CONFIG_HOME/quilo, or ~/.config/quilo, creating the folder. SIGTERM ends
each run through the close, which writes the file again. No session bus is given: the player
runs without one and says nothing about it.

Run as root, the player runs as the user nobody, for whom a folder of root's is not writable.

usage: settings_location_e2e.py PLAYER
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from desktop import wait

NOBODY = 65534


def main(player):
    as_root = os.geteuid() == 0
    root = tempfile.mkdtemp(prefix="quilo-settings-")
    os.chmod(root, 0o755)
    try:
        def folder(name, mode=0o755, own=True):
            path = os.path.join(root, name)
            os.makedirs(path, mode=mode)
            os.chmod(path, mode)
            if as_root and own:
                os.chown(path, NOBODY, NOBODY)
            return path

        home = folder("home")
        runtime = folder("runtime", 0o700)
        portable = folder("portable")
        installed = folder("installed", own=False)  # root's, or read-only below
        for place in (portable, installed):
            shutil.copy2(player, os.path.join(place, "quilo"))
        if not as_root:
            os.chmod(installed, 0o555)

        def run(place, config_home):
            env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8",
                       QT_QPA_PLATFORM="offscreen")
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            env.pop("XDG_CONFIG_HOME", None)
            if config_home:
                env["XDG_CONFIG_HOME"] = config_home
            command = [os.path.join(place, "quilo")]
            if as_root:
                command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}",
                           "--clear-groups"] + command
            return subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT)

        cases = [
            ("portable", portable, os.path.join(home, "cfg"), os.path.join(portable, "quilo.ini")),
            ("installed", installed, os.path.join(home, "cfg"),
             os.path.join(home, "cfg", "quilo", "quilo.ini")),
            ("installed, no XDG_CONFIG_HOME", installed, None,
             os.path.join(home, ".config", "quilo", "quilo.ini")),
        ]
        for name, place, config_home, expected in cases:
            process = run(place, config_home)
            try:
                # The first show writes the defaults where the settings live.
                wait(lambda: os.path.exists(expected), 20, f"{name}: {expected}")
                written = os.stat(expected).st_mtime_ns
                os.utime(expected, ns=(written - 10**9, written - 10**9))
                process.send_signal(signal.SIGTERM)
                assert process.wait(timeout=20) == 0, f"{name}: SIGTERM did not end the player"
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            with open(expected, "rb") as f:
                lines = f.read().split(b"\r\n")
            assert len(lines) == 15 and lines[-1] == b"", (name, lines)
            assert os.stat(expected).st_mtime_ns >= written, f"{name}: the close did not save"
            others = [os.path.join(place, "quilo.ini") for place in (portable, installed)]
            others += [os.path.join(home, d, "quilo", "quilo.ini") for d in ("cfg", ".config")]
            for other in others:
                if other != expected:
                    assert not os.path.exists(other), f"{name}: also wrote {other}"
            os.remove(expected)
            # There is no session bus here either: nothing is said about it.
            output = process.stdout.read().decode(errors="replace")
            said = re.search(r"qdbus|d-bus|session bus", output, re.IGNORECASE)
            assert not said, f"{name}: the player printed {output!r}"
        mode = os.stat(os.path.join(home, "cfg", "quilo")).st_mode & 0o777
        assert mode == 0o700, oct(mode)
        print("1 passed, 0 failed")
    finally:
        if not as_root:
            os.chmod(os.path.join(root, "installed"), 0o755)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
