"""End to end: the shortcut keys of the menus on the real player (every key of the table, and
Ctrl+P/Ctrl+T), the current track kept through an insert above it, and leaving with a modified list by Esc and by Exit (Ctrl+X): the unsaved-changes
question, Cancel keeping the player, then the close sequence writing the settings.

usage: keys_e2e.py PLAYER FIXTURE_DIR
"""

import os
import shutil
import sys

from desktop import Desktop, wait, write_settings


def main(player, fixtures):
    desktop = Desktop(player)
    process = None
    try:
        music = os.path.join(desktop.root, "m")
        os.makedirs(music)
        tracks = {}
        for name in ("a", "b", "c", "x"):
            tracks[name] = os.path.join(music, name + ".mp3")
            shutil.copy(os.path.join(os.path.abspath(fixtures), "bare128.mp3"), tracks[name])
        playlist = os.path.join(desktop.root, "list.txt")
        with open(playlist, "wb") as f:
            f.write(b"".join(tracks[n].encode() + b"\r\n" for n in ("a", "b", "c")))
        # Continuous play and no gap: the 3-second tracks follow each other.
        write_settings(desktop.ini, ["40", "40", "640", "420", "1", "0", "1", "0", "0",
                                     "", "", "300", "70", "90"])

        process = desktop.start()
        window = desktop.wait_window("^Quilo")

        def key(*keys, target=None):
            desktop.xdotool("windowactivate", "--sync", target or window, check=False)
            desktop.xdotool("key", "--clearmodifiers", *keys)

        def choose_file(path):
            dialog = desktop.wait_window("^開く$")
            desktop.xdotool("windowactivate", "--sync", dialog, check=False)
            desktop.xdotool("type", "--delay", "20", path)
            desktop.xdotool("key", "Return")
            wait(lambda: not desktop.windows("^開く$"), 10, "the file dialog to close")

        def caption_ends(text):
            return lambda: desktop.title(window).endswith(text)

        # Ctrl+O opens a playlist, Ctrl+R the settings dialog.
        key("ctrl+o")
        choose_file(playlist)
        wait(lambda: desktop.title(window).startswith("Quilo - list.txt"), 10, "the playlist")
        key("ctrl+r")
        settings = desktop.wait_window("^設定$")
        key("Escape", target=settings)
        wait(lambda: not desktop.windows("^設定$"), 10, "the settings dialog to close")

        # b plays; Ctrl+A adds x above it (the selection), and the track after b is still c.
        key("Down", "ctrl+p")
        wait(caption_ends("] b.mp3"), 10, "b playing")
        key("ctrl+a")
        choose_file(tracks["x"])
        wait(caption_ends("] c.mp3"), 15, "c after b")
        # Ctrl+T stops; Ctrl+S saves the modified list; DEL deletes the selected entry (c, which
        # next selected), so the list is modified again; Ctrl+Y keeps the window on top.
        key("ctrl+t")
        wait(caption_ends("list.txt *"), 10, "the idle caption of a modified list")
        key("ctrl+s")
        wait(lambda: desktop.title(window).rstrip().endswith("list.txt"), 10, "the saved list")
        with open(playlist, "rb") as f:
            assert f.read() == b"".join(tracks[n].encode() + b"\r\n" for n in "axbc")
        key("Delete")
        wait(caption_ends("list.txt *"), 10, "the entry deleted")
        key("ctrl+y")

        # Esc asks, and Cancel keeps the player running.
        key("Escape")
        question = desktop.wait_window("^確認$")
        key("Escape", target=question)
        wait(lambda: not desktop.windows("^確認$"), 10, "the question to close")
        assert process.poll() is None, "Esc with Cancel ended the player"
        assert desktop.windows("^Quilo")

        # Exit asks too; No leaves through the close sequence, which writes the settings.
        key("ctrl+x")
        question = desktop.wait_window("^確認$")
        key("alt+n", target=question)
        assert process.wait(timeout=20) == 0, "Exit did not end the player"
        with open(desktop.ini, "rb") as f:
            lines = f.read().split(b"\r\n")
        assert lines[5] == b"1", lines  # always on top
        assert lines[9] == playlist.encode(), lines
        assert lines[10] == tracks["x"].encode(), lines
        print("1 passed, 0 failed")
    except BaseException:
        if process and process.poll() is None:
            process.kill()
        if process:
            print(process.stdout.read().decode(errors="replace"))
        raise
    finally:
        desktop.close()


if __name__ == "__main__":
    main(*sys.argv[1:3])
