#!/usr/bin/env python3
"""A stand-in NetworkManager for the error-page tests: owns org.freedesktop.NetworkManager on the
bus the client takes for its system bus (the test's private bus) with the State and Connectivity
that GIO's network monitor reads (GIO_USE_NETWORK_MONITOR=networkmanager). Starts offline; a line
"online" or "offline" on stdin changes the state and announces it with PropertiesChanged, as the
real one does. Prints "ready" once the name is owned and "state N" after each change."""

import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.NetworkManager"
PATH = "/org/freedesktop/NetworkManager"
# NMState and NMConnectivityState values.
STATES = {"offline": (20, 1), "online": (70, 4)}


class NetworkManager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.state, self.connectivity = STATES["offline"]

    def properties(self):
        return {"State": dbus.UInt32(self.state), "Connectivity": dbus.UInt32(self.connectivity),
                "Metered": dbus.UInt32(4)}

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return self.properties()[prop]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties() if interface == NAME else {}

    @dbus.service.signal(dbus.PROPERTIES_IFACE, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def set(self, word):
        self.state, self.connectivity = STATES[word]
        self.PropertiesChanged(NAME, self.properties(), dbus.Array([], signature="s"))
        print("state", self.state, flush=True)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    manager = NetworkManager(bus)
    name = dbus.service.BusName(NAME, bus)  # noqa: F841  (kept: owning the name)
    loop = GLib.MainLoop()

    def command(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        if line.strip() in STATES:
            manager.set(line.strip())
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
