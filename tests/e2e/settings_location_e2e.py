"""End to end: where the real player keeps its settings. A portable copy (the program and its
media module in one folder) keeps them beside itself when it may write there, else in
$XDG_CONFIG_HOME/quilo, or ~/.config/quilo, creating the folder. An installed layout (bin/quilo
with the module where the install puts it) keeps them in that folder even when it may write its
own, as root may write /usr/bin. SIGTERM ends each run through the close, which writes the file
again. No session bus is given: the player runs without one and says nothing about it.

Run as root, the player runs as the user nobody, for whom a folder of root's is not writable.
Nobody may read nothing of the build or source trees (a clone may lie in a private folder), so
everything the player is given lies in the test's own folder.

usage: settings_location_e2e.py PLAYER INSTALLED_MODULE
  INSTALLED_MODULE  the module's path relative to the program's folder in an installed layout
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
MODULE = "libquilo-gst.so"


def readable_options(env, folder):
    """env with the sanitizer's suppressions file copied into folder, where another user may
    read it: a file it cannot read makes the runtime end the player at once."""
    options = env.get("LSAN_OPTIONS")
    if not options:
        return env
    parts = []
    for part in options.split(":"):
        name, _, value = part.partition("=")
        if name == "suppressions" and value:
            copy = os.path.join(folder, "lsan.supp")
            shutil.copyfile(value, copy)
            os.chmod(copy, 0o644)
            part = f"suppressions={copy}"
        parts.append(part)
    return dict(env, LSAN_OPTIONS=":".join(parts))


def main(player, installed_module):
    as_root = os.geteuid() == 0
    root = tempfile.mkdtemp(prefix="quilo-settings-")
    os.chmod(root, 0o755)
    module = os.path.join(os.path.dirname(player), MODULE)
    try:
        def folder(name, mode=0o755, own=True):
            path = os.path.join(root, name)
            os.makedirs(path, mode=mode)
            os.chmod(path, mode)
            if as_root and own:
                os.chown(path, NOBODY, NOBODY)
            return path

        def place_copy(where, module_path):
            shutil.copy2(player, os.path.join(where, "quilo"))
            os.makedirs(os.path.dirname(module_path), exist_ok=True)
            shutil.copy2(module, module_path)

        home = folder("home")
        runtime = folder("runtime", 0o700)
        portable = folder("portable")
        read_only = folder("read-only", own=False)  # root's, or read-only below
        installed = folder("installed/bin")
        for place in (portable, read_only):
            place_copy(place, os.path.join(place, MODULE))
        place_copy(installed, os.path.normpath(os.path.join(installed, installed_module)))
        if not as_root:
            os.chmod(read_only, 0o555)
        base_env = readable_options(os.environ, root)

        def run(place, config_home):
            env = dict(base_env, HOME=home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8",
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

        config = os.path.join(home, "cfg", "quilo", "quilo.ini")
        cases = [
            ("portable", portable, os.path.join(home, "cfg"), os.path.join(portable, "quilo.ini")),
            ("portable, read-only folder", read_only, os.path.join(home, "cfg"), config),
            ("installed, writable folder", installed, os.path.join(home, "cfg"), config),
            ("installed, no XDG_CONFIG_HOME", installed, None,
             os.path.join(home, ".config", "quilo", "quilo.ini")),
        ]
        for name, place, config_home, expected in cases:
            process = run(place, config_home)
            output = ""
            try:
                # The first show writes the defaults where the settings live.
                wait(lambda: os.path.exists(expected) or process.poll() is not None, 20,
                     f"{name}: {expected}")
                assert os.path.exists(expected), f"{name}: the player ended at once"
                written = os.stat(expected).st_mtime_ns
                os.utime(expected, ns=(written - 10**9, written - 10**9))
                process.send_signal(signal.SIGTERM)
                status = process.wait(timeout=20)
                output = process.stdout.read().decode(errors="replace")
                assert status == 0, f"{name}: SIGTERM did not end the player (status {status})"
                with open(expected, "rb") as f:
                    lines = f.read().split(b"\r\n")
                assert len(lines) == 15 and lines[-1] == b"", (name, lines)
                assert os.stat(expected).st_mtime_ns >= written, f"{name}: the close did not save"
                others = [os.path.join(p, "quilo.ini") for p in (portable, read_only, installed)]
                others += [os.path.join(home, d, "quilo", "quilo.ini") for d in ("cfg", ".config")]
                for other in others:
                    if other != expected:
                        assert not os.path.exists(other), f"{name}: also wrote {other}"
                # There is no session bus here either: nothing is said about it.
                said = re.search(r"qdbus|d-bus|session bus", output, re.IGNORECASE)
                assert not said, f"{name}: the player spoke of the bus"
            except BaseException:
                if process.poll() is None:
                    process.kill()
                    process.wait()
                output = output or process.stdout.read().decode(errors="replace")
                print(f"--- the player's output ({name}):\n{output}--- end", flush=True)
                raise
            os.remove(expected)
        mode = os.stat(os.path.join(home, "cfg", "quilo")).st_mode & 0o777
        assert mode == 0o700, oct(mode)
        print("1 passed, 0 failed")
    finally:
        if not as_root:
            os.chmod(read_only, 0o755)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
