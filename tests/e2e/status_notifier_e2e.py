"""End to end under a StatusNotifier tray started after the player, driven as lxqt-panel drives
one: the item registers with the watcher and names its icon, its menu (fetched with AboutToShow
and GetLayout) is the tray's pop-up with previous and next, a click on next (Event) plays the
next entry, a panel that keeps the menu's items by id (as Plasma's does) shows the pop-up
through a stop and a start and a click on an item gone since runs nothing, a ContextMenu call
opens the pop-up at the host's point, a left click (Activate) hides and shows the window; once
the tray goes a minimised window stays on the taskbar, and a tray started again gets the item
again; under a watcher apart from its host (KDE's) the same holds while the host is gone, though
the watcher says it is there.

usage: status_notifier_e2e.py PLAYER FIXTURE_DIR ARTIFACT_DIR   (inside dbus-run-session)
"""

import os
import select
import shutil
import subprocess
import sys
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

from desktop import Desktop, wait, write_settings

SNI = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
WATCHER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sni_watcher.py")


def start_watcher(desktop, mode="both"):
    """The watcher and its host in one process (both), or one of them (sni_watcher.py)."""
    watcher = desktop.start(sys.executable, WATCHER_SCRIPT, mode)
    assert read_line(watcher, 10) == "ready", f"the {mode} did not start"
    return watcher


def minimise_into_tray(desktop, window):
    """Minimises the window until the player hides it: it does once it has heard of the tray,
    and until then the window stays minimised on the taskbar. A window just unmapped whose state
    the window manager has not yet set is neither: it is looked at again."""
    def hidden():
        state = desktop.wm_state(window)
        if desktop.windows("^Quilo"):
            desktop.xdotool("windowminimize", "--sync", window)
        elif state == "Iconic":
            desktop.xdotool("windowactivate", "--sync", window)
        else:
            return state in ("Withdrawn", "")
        return False
    wait(hidden, 20, "the window to hide in the tray")


def read_line(process, timeout, pending={}):
    """The process's next line of output; pending keeps what came after it in the same read."""
    buffer = pending.setdefault(process.pid, b"")
    deadline = time.monotonic() + timeout
    while b"\n" not in buffer:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([process.stdout], [], [], left)[0]:
            raise AssertionError(f"nothing from the watcher within {timeout} s")
        buffer += os.read(process.stdout.fileno(), 4096)
    line, pending[process.pid] = buffer.split(b"\n", 1)
    return line.decode().strip()


def registered(watcher):
    """The item's bus name, once it registers, and how long that took."""
    started = time.monotonic()
    line = read_line(watcher, 10)
    assert line.startswith("registered "), line
    return line.split()[1], time.monotonic() - started


def menu_layout(bus, service, about_to_show=True):
    """[(id, properties)] of the item's menu, fetched as a panel does before showing it."""
    item = bus.get_object(service, "/StatusNotifierItem")
    path = item.Get(SNI, "Menu", dbus_interface=dbus.PROPERTIES_IFACE)
    menu = dbus.Interface(bus.get_object(service, path), MENU)
    if about_to_show:
        menu.AboutToShow(0)
    _, (root, _, children) = menu.GetLayout(0, -1, dbus.Array([], signature="s"))
    assert root == 0
    return menu, [(int(c[0]), dict(c[1])) for c in children]


def activate(item, last=[0.0]):
    """A left click on the item; two within the double-click interval (400 ms) would be a double
    click, so a click waits for that long after the one before."""
    time.sleep(max(0.0, last[0] + 0.6 - time.monotonic()))
    dbus.Interface(item, SNI).Activate(0, 0)
    last[0] = time.monotonic()


def labels(layout):
    return [str(p.get("label", "-")) for _, p in layout]


class PanelImport:
    """What a panel shows that imports the item's menu as KDE Plasma does: it reads the layout at
    once, again after each LayoutUpdated and when AboutToShow at an opening says so, keeps one
    action per id with the type and toggle type of the first layout that held it, and updates
    only the properties a layout carries."""

    def __init__(self, menu):
        self.menu = menu
        self.actions = {}
        self.order = []
        self.stale = True
        menu.connect_to_signal("LayoutUpdated", self.updated)

    def updated(self, revision, parent):
        self.stale = True

    def shown(self):
        """What the panel shows as it opens the menu, one line an action: "-" for a separator,
        else its label, " ✓" after a checked one."""
        if self.menu.AboutToShow(0):
            self.stale = True
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        if self.stale:
            self.stale = False
            _, (_, _, children) = self.menu.GetLayout(0, -1, dbus.Array([], signature="s"))
            kept = {}
            for id_, properties, _ in children:
                action = self.actions.get(int(id_)) or {
                    "separator": properties.get("type") == "separator",
                    "checkable": bool(properties.get("toggle-type")), "label": "",
                    "checked": False}
                if "label" in properties:
                    action["label"] = str(properties["label"])
                if action["checkable"] and "toggle-state" in properties:
                    action["checked"] = int(properties["toggle-state"]) == 1
                kept[int(id_)] = action
            self.actions = kept
            self.order = [int(c[0]) for c in children]
        return ["-" if a["separator"] else a["label"] + (" ✓" if a["checked"] else "")
                for a in (self.actions[i] for i in self.order)]

    def click(self, label):
        """A click on the action shown with a label that begins with label; its id."""
        self.shown()
        id_ = next(i for i in self.order if self.actions[i]["label"].startswith(label))
        self.menu.Event(id_, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))
        return id_


def main(player, fixtures, artifacts):
    # Signals (the menu's LayoutUpdated) arrive while the test pumps GLib's context.
    DBusGMainLoop(set_as_default=True)
    with Desktop(player) as desktop:
        # A portable copy with its icons, as the build's folder has them.
        icons = os.path.join(os.path.dirname(desktop.player), "icons")
        shutil.copytree(os.path.join(os.path.dirname(player), "icons"), icons)
        tracks = desktop.copy_tracks(os.path.join(fixtures, "bare128.mp3"),
                                     os.path.join(desktop.root, "music"),
                                     ("a_1.mp3", "b.mp3", "c.mp3"))
        playlist = os.path.join(desktop.root, "list.txt")
        with open(playlist, "wb") as f:
            f.write(b"".join(t.encode() + b"\r\n" for t in tracks))
        # Continuous play off, a long gap: no track ends by itself during the test.
        write_settings(desktop.ini, ["40", "40", "640", "420", "0", "0", "1", "9", "0",
                                     "", "", "300", "70", "90"])
        process = desktop.start()
        window = desktop.wait_window("^Quilo$")
        desktop.choose_file(window, "l", "o", playlist)
        wait(lambda: desktop.title(window).startswith("Quilo - list.txt"), 20, "the playlist")
        desktop.xdotool("windowactivate", "--sync", window)
        desktop.xdotool("key", "Return")
        wait(lambda: desktop.title(window).endswith("] a_1.mp3"), 20, "the first entry playing")

        # The tray comes after the player.
        bus = dbus.SessionBus()
        watcher = start_watcher(desktop)
        service, delay = registered(watcher)
        print(f"registered {delay:.3f} s after the tray came")
        item = bus.get_object(service, "/StatusNotifierItem")
        # The icon by its name in the copy's icon themes: its pictures do not travel with every
        # tip the host reads again.
        properties = item.GetAll(SNI, dbus_interface=dbus.PROPERTIES_IFACE)
        assert properties["IconName"] == "quilo", properties["IconName"]
        assert properties["IconThemePath"] == icons, properties["IconThemePath"]
        assert os.path.isfile(os.path.join(icons, "hicolor/22x22/apps/quilo.png"))
        assert not properties["IconPixmap"], "the pictures are sent as well"
        assert item.Get(SNI, "ToolTip", dbus_interface=dbus.PROPERTIES_IFACE)[2].endswith(
            "] a_1.mp3")

        # Filled before any opening: xfce4-panel opens no menu that was empty until then.
        wait(lambda: len(menu_layout(bus, service, about_to_show=False)[1]) == 15, 20,
             "the menu filled once the item is on the tray")
        # The tray pop-up, item for item; "_" marks the mnemonic and "__" is an underscore.
        menu, layout = menu_layout(bus, service)
        assert labels(layout) == [
            "ﾘｽﾄを開く(_O)", "-", "再生(_P) - [a__1.mp3]", "停止(_S)", "-",
            "前へ(_V) - [c.mp3]", "次へ(_N) - [b.mp3]", "-", "連続再生(_E)", "常に手前表示(_Z)",
            "-", "設定(_R)", "ﾊﾞｰｼﾞｮﾝ情報(_A)", "-", "終了(_X)"], labels(layout)
        assert all(p["type"] == "separator" for _, p in layout if "label" not in p)
        # The switches are checkboxes also while they are off.
        assert [(str(p["label"]), p["toggle-type"], int(p["toggle-state"]))
                for _, p in layout if "toggle-type" in p] == [
            ("連続再生(_E)", "checkmark", 0), ("常に手前表示(_Z)", "checkmark", 0)], layout
        next_id = layout[6][0]
        menu.Event(next_id, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))
        wait(lambda: desktop.title(window).endswith("] b.mp3"), 20, "the next entry playing")
        # Built anew at the next opening.
        _, layout = menu_layout(bus, service)
        assert labels(layout)[5:7] == ["前へ(_V) - [a__1.mp3]", "次へ(_N) - [c.mp3]"]
        desktop.screenshot(os.path.join(artifacts, "sni-playing.png"))

        # A panel that keeps its actions by id, as Plasma's does, read the menu while the player
        # plays; it shows the tray pop-up through a stop and a start, checks included.
        panel = PanelImport(menu)
        playing = panel.shown()
        assert playing == labels(layout), playing
        play_label = playing[2]
        stop_id = panel.click("停止")
        # The idle caption: the list's name, then a blank or the mark of a modified list.
        idle = lambda: desktop.title(window).rstrip() == "Quilo - list.txt"
        wait(idle, 20, "the stop")
        stopped = ["ﾘｽﾄを開く(_O)", "-", play_label, "-", "連続再生(_E)", "常に手前表示(_Z)", "-",
                   "設定(_R)", "ﾊﾞｰｼﾞｮﾝ情報(_A)", "-", "終了(_X)"]
        wait(lambda: panel.shown() == stopped, 20, f"the stopped menu, not {panel.shown()}")
        # Clicks with the ids of items the menu no longer holds run nothing: had they run, the
        # switch's click behind them would find a box open or a track playing.
        for stale in (stop_id, layout[6][0]):
            try:
                menu.Event(stale, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))
            except dbus.exceptions.DBusException:
                pass
        panel.click("連続再生")
        stopped[4] += " ✓"
        wait(lambda: panel.shown() == stopped, 20, f"the switch checked, not {panel.shown()}")
        assert idle(), desktop.title(window)
        assert desktop.windows_of(process) == [window], "a stale click opened a box"
        panel.click("再生")
        wait(lambda: panel.shown()[3:5] == ["停止(_S)", "-"], 20, "the playing menu")
        playing[8] += " ✓"
        assert panel.shown() == playing, panel.shown()
        panel.click("連続再生")
        wait(lambda: panel.shown() == labels(layout), 20, "the switch unchecked")

        # A host that shows no menu of its own asks for the pop-up at the point it gives.
        known = desktop.windows_of(process)
        item.ContextMenu(300, 200, dbus_interface=SNI)
        popup = wait(lambda: next((w for w in desktop.windows_of(process) if w not in known),
                                  None), 20, "the tray pop-up")
        wait(lambda: desktop.geometry(popup)[:2] == (300, 200), 20, "the pop-up at 300, 200")
        time.sleep(0.3)
        desktop.screenshot(os.path.join(artifacts, "sni-context-menu.png"))
        desktop.xdotool("key", "Escape")
        wait(lambda: popup not in desktop.windows_of(process), 20, "the pop-up to close")

        # A left click hides the window into the tray and brings it back. Plasma gives the item
        # an activation token before it activates it.
        item.ProvideXdgActivationToken("e2e-token", dbus_interface=SNI)
        activate(item)
        wait(lambda: not desktop.windows("^Quilo"), 20, "the window to hide in the tray")
        activate(item)
        wait(lambda: desktop.windows("^Quilo"), 20, "the window back from the tray")

        # The tray goes: a minimised window stays on the taskbar. It comes again: so does the item.
        watcher.terminate()
        watcher.wait()
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: desktop.iconic(window), 20, "the window minimised on the taskbar")
        watcher = start_watcher(desktop)
        service, delay = registered(watcher)
        print(f"registered again {delay:.3f} s after the tray came back")
        desktop.xdotool("windowactivate", "--sync", window)
        wait(lambda: desktop.windows("^Quilo"), 20, "the window shown again")
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: not desktop.windows("^Quilo"), 20, "the window to hide in the new tray")
        activate(bus.get_object(service, "/StatusNotifierItem"))
        wait(lambda: desktop.windows("^Quilo"), 20, "the window back from the new tray")

        # A watcher apart from its host, as KDE's, which goes on saying a host is there after the
        # host has ended: while the host is gone a minimised window stays on the taskbar.
        watcher.terminate()
        watcher.wait()
        watcher = start_watcher(desktop, "watcher")
        service, _ = registered(watcher)
        host = start_watcher(desktop, "host")
        minimise_into_tray(desktop, window)
        activate(bus.get_object(service, "/StatusNotifierItem"))
        wait(lambda: desktop.windows("^Quilo"), 20, "the window back from the host's tray")
        host.terminate()
        host.wait()
        assert bus.get_object("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher").Get(
            "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered",
            dbus_interface=dbus.PROPERTIES_IFACE)
        desktop.xdotool("windowminimize", "--sync", window)
        wait(lambda: desktop.iconic(window), 20, "the window minimised on the taskbar, no host")
        host = start_watcher(desktop, "host")
        minimise_into_tray(desktop, window)
        activate(bus.get_object(service, "/StatusNotifierItem"))
        wait(lambda: desktop.windows("^Quilo"), 20, "the window back from the host come again")

        desktop.xdotool("windowactivate", "--sync", window)
        desktop.xdotool("key", "Escape")
        assert process.wait(timeout=20) == 0, "the player did not end after Esc"
        print("1 passed, 0 failed")


if __name__ == "__main__":
    main(*sys.argv[1:4])
