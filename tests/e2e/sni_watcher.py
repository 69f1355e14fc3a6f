"""A StatusNotifier watcher and its host on the session bus, as a panel runs them: the watcher
takes the watcher's name, says a host is there, and prints "registered SERVICE" for each item
that registers; the host owns a host's name (org.kde.StatusNotifierHost-PID) and, as KDE
Plasma's does, answers each change an item signals by reading all its properties again. Ends on
SIGTERM.

usage: sni_watcher.py [both|watcher|host]   (on the session bus of DBUS_SESSION_BUS_ADDRESS)

both (the default) runs the two in one process, as lxqt-panel does. watcher runs the watcher
alone, as KDE's does: once a host has registered, it says a host is there for good, also after
that host has ended. host runs the host alone, registering with the watcher on the bus.
"""

import os
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
PROPERTIES = "org.freedesktop.DBus.Properties"


class Watcher(dbus.service.Object):
    def __init__(self, bus, host_registered):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.items = []
        self.host_registered = host_registered

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # A path alone stands for the sender's item at that path.
        if service.startswith("/"):
            service = sender
        self.items.append(service)
        print("registered", service, flush=True)
        self.StatusNotifierItemRegistered(service)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        self.host_registered = True
        self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface != WATCHER:
            raise dbus.exceptions.DBusException("no such interface " + interface)
        return {"RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
                "IsStatusNotifierHostRegistered": dbus.Boolean(self.host_registered),
                "ProtocolVersion": dbus.Int32(0)}


class Host:
    """Reads every item's properties when it registers and again at each of its signals."""

    def __init__(self, bus):
        self.bus = bus
        self.followed = set()
        bus.add_signal_receiver(self.follow, "StatusNotifierItemRegistered", WATCHER)
        watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
        for service in watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                                   dbus_interface=PROPERTIES):
            self.follow(service)
        watcher.RegisterStatusNotifierHost(f"org.kde.StatusNotifierHost-{os.getpid()}",
                                           dbus_interface=WATCHER)

    def follow(self, service):
        owner = self.bus.get_name_owner(service) if not service.startswith(":") else service
        if owner in self.followed:
            return
        self.followed.add(owner)
        for change in ("NewTitle", "NewIcon", "NewToolTip", "NewStatus"):
            self.bus.add_signal_receiver(lambda *_: self.read(owner), change, ITEM,
                                         bus_name=owner)
        self.read(owner)

    def read(self, owner):
        self.bus.call_async(owner, "/StatusNotifierItem", PROPERTIES, "GetAll", "s", (ITEM,),
                            lambda *_: None, lambda *_: None)


def main(mode="both"):
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    names = []
    if mode in ("both", "watcher"):
        watcher = Watcher(bus, host_registered=mode == "both")
        # The host's name first: an item that finds the watcher finds a host behind it.
        if mode == "both":
            names.append(dbus.service.BusName(f"org.kde.StatusNotifierHost-{os.getpid()}", bus))
        names.append(dbus.service.BusName(WATCHER, bus, do_not_queue=True))
    if mode == "host":
        names.append(dbus.service.BusName(f"org.kde.StatusNotifierHost-{os.getpid()}", bus))
        host = Host(bus)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main(*sys.argv[1:2])
