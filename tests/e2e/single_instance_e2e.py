"""End to end: a second launch brings the first instance's window back and ends; after the
first instance is killed outright, the next launch starts as the first. Files on the command
line (also from a launch without a display), and the media controls' OpenUri, are added to the
running player and the first one plays; a launch with more than the channel takes is refused.
A launch while a box is open is answered at once, brings the box to the front, and its files
arrive in order once the box closes; one beyond the waiting queue is refused.

usage: single_instance_e2e.py PLAYER FIXTURE_DIR (on a session bus of its own)
"""

import os
import signal
import subprocess
import sys
import urllib.parse

from desktop import Desktop, wait, write_settings

WINDOW = "^Quilo( - .*)?$"
MPRIS = ["--dest", "org.mpris.MediaPlayer2.quilo", "--object-path", "/org/mpris/MediaPlayer2"]


BUSY = "quilo: the running player has a box or dialog open; close it and try again\n"


def launch(desktop, *args, cwd=None, without=()):
    """A launch with arguments from a working folder of its own, without the variables named:
    (exit code, its output)."""
    env = {name: value for name, value in desktop.env.items() if name not in without}
    process = subprocess.Popen([desktop.player, *args], env=env, cwd=cwd,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out, _ = process.communicate(timeout=30)
    return process.returncode, out.decode(errors="replace")


def playing(desktop, window, name):
    wait(lambda: desktop.title(window).endswith("] " + name), 20, f"{name} to play")


def second_launch_restores(desktop):
    first = desktop.start()
    window = desktop.wait_window(WINDOW)
    desktop.xdotool("windowminimize", "--sync", window)
    wait(lambda: not desktop.windows(WINDOW), 20, "the window to hide in the tray")

    second = desktop.start()
    assert second.wait(timeout=20) == 0, "the second launch did not end"
    desktop.wait_window(WINDOW)
    assert first.poll() is None, "the first instance ended"

    first.send_signal(signal.SIGKILL)
    first.wait()
    third = desktop.start()
    desktop.wait_window(WINDOW)
    assert third.poll() is None, "the launch after a killed instance did not start"
    third.send_signal(signal.SIGTERM)
    assert third.wait(timeout=20) == 0, "SIGTERM did not end the player"
    print("second launch: passed")


def files_go_to_the_running_player(desktop, fixtures):
    music = os.path.join(desktop.root, "music")
    elsewhere = os.path.join(desktop.root, "elsewhere")
    os.makedirs(elsewhere)
    desktop.copy_tracks(os.path.join(fixtures, "bare128.mp3"), music,
                        ("a.mp3", "b.mp3", os.path.join("sub", "c.mp3"), "d e.mp3"))
    # Continuous play off, so that only a handed-over file starts another track.
    write_settings(desktop.ini, ["40", "40", "640", "420", "0", "0", "1", "1", "0",
                                 "", "", "300", "70", "90"])

    # The first launch's own file, given relative to its working folder.
    first = desktop.start("sh", "-c",
                          f'cd "{desktop.root}" && exec "{desktop.player}" music/a.mp3')
    window = desktop.wait_window(WINDOW)
    playing(desktop, window, "a.mp3")

    # A later launch from another folder: its relative paths are its own folder's, not the
    # running player's.
    assert launch(desktop, "sub/c.mp3", "not-audio.jpg", cwd=music) == (0, "")
    playing(desktop, window, "c.mp3")
    # From a terminal without a display, the files still go to the player on the desktop.
    assert launch(desktop, "--", os.path.join(music, "b.mp3"), cwd=elsewhere,
                  without=("DISPLAY", "WAYLAND_DISPLAY")) == (0, "")
    playing(desktop, window, "b.mp3")

    # What the channel does not take is refused before anything is handed over.
    cases = [
        (["x.mp3"] * 1001, "1001 files at once; at most 1000 can be given"),
        (["/" + "n" * 3000 + ".mp3"] * 200, "at most 524288 can be given"),
        (["-z"], "unknown option: -z"),
    ]
    for args, said in cases:
        code, out = launch(desktop, *args, cwd=elsewhere)
        assert code == 2 and said in out, (code, out)
    assert desktop.title(window).endswith("] b.mp3")

    # The media controls open a file:// URI of this computer and nothing else.
    def open_uri(uri):
        return subprocess.run(["gdbus", "call", "--session", *MPRIS, "--method",
                               "org.mpris.MediaPlayer2.Player.OpenUri", uri],
                              env=desktop.env, capture_output=True, text=True)

    def refused(uri):
        result = open_uri(uri)
        return result.returncode != 0 and "NotSupported" in result.stderr

    wait(lambda: refused("http://example.invalid/x.mp3"), 20, "OpenUri to refuse a remote URI")
    for uri in ("file://otherhost/tmp/x.mp3", "file:relative.mp3"):
        assert refused(uri), uri
    done = open_uri("file://" + urllib.parse.quote(os.path.join(music, "d e.mp3")))
    assert done.returncode == 0, done.stderr
    playing(desktop, window, "d e.mp3")

    # Esc asks about the list the launches modified; No goes on to the close sequence.
    desktop.xdotool("windowactivate", "--sync", window)
    desktop.xdotool("key", "Escape")
    desktop.answer("^確認$", "alt+n")
    assert first.wait(timeout=20) == 0, "Esc did not end the player"
    print("files: passed")


def files_wait_for_an_open_box(desktop, fixtures):
    music = os.path.join(desktop.root, "music")
    tracks = desktop.copy_tracks(os.path.join(fixtures, "bare128.mp3"), music,
                                 ("a0.mp3", "a1.mp3", "a2.mp3"))
    write_settings(desktop.ini, ["40", "40", "640", "420", "0", "0", "1", "1", "0",
                                 "", "", "300", "70", "90"])
    # A dropped playlist names the list; its one track is missing, so playing it opens a box.
    playlist = os.path.join(music, "list.txt")
    gone = os.path.join(music, "gone.mp3")
    with open(playlist, "wb") as f:
        f.write(gone.encode() + b"\r\n")
    first = desktop.start(None, playlist)
    window = desktop.wait_window(WINDOW)
    box = desktop.wait_window("^エラー$")
    # Another program's window covers the screen and has the focus.
    desktop.start("xmessage", "-geometry", "1280x1024+0+0", "cover")
    cover = desktop.wait_window("^xmessage$")
    desktop.xdotool("windowactivate", "--sync", cover)

    # Each launch is answered at once; the first brings the window back with the box in front.
    handed = [[track] + [os.path.join(music, f"missing-{k}-{i}.mp3") for i in range(299)]
              for k, track in enumerate(tracks)]
    for files in handed:
        assert launch(desktop, *files) == (0, "")
    wait(lambda: desktop.xdotool("getactivewindow", check=False) == box, 20,
         "the box to come back in front")
    # As many hand-overs wait as the channel serves at once; one more is refused.
    for _ in range(32 - len(handed)):
        assert launch(desktop, "/nothing/cover.jpg") == (0, "")
    assert launch(desktop, "/nothing/cover.jpg") == (1, BUSY)
    assert desktop.title(window).startswith("Quilo - list.txt")

    # No keeps the missing entry; then each hand-over arrives in turn and plays its first file.
    desktop.answer("^エラー$", "alt+n")
    playing(desktop, window, "a2.mp3")
    desktop.xdotool("windowactivate", "--sync", window)
    desktop.xdotool("key", "--clearmodifiers", "ctrl+s")
    wait(lambda: desktop.title(window).rstrip().endswith("list.txt"), 20, "the list to be saved")
    with open(playlist, "rb") as f:
        saved = f.read().decode().split("\r\n")
    assert saved == [gone] + sum(handed, []) + [""], saved[:5]
    desktop.xdotool("key", "Escape")
    assert first.wait(timeout=20) == 0, "Esc did not end the player"
    print("files while a box is open: passed")


def main(player, fixtures):
    for case in (lambda d: second_launch_restores(d),
                 lambda d: files_go_to_the_running_player(d, fixtures),
                 lambda d: files_wait_for_an_open_box(d, fixtures)):
        with Desktop(player) as desktop:
            case(desktop)
    print("3 passed, 0 failed")


if __name__ == "__main__":
    main(*sys.argv[1:3])
