#!/usr/bin/env python3
"""The tray icon and its menu on Linux.

sni:        a private session bus with a fake StatusNotifierWatcher: the item registers with the
            tip and the image at 16, 32 and its own 64 pixels; Activate hides and shows
            (centred) the window; ContextMenu pops the menu with its top-right corner at
            (x-5, y-5), its rows (read over AT-SPI, as a screen reader does) the build's menu
            table's captions in order; each command works when its caption is clicked; "退出" ends
            with 0 and the item disappears.
xembed:     no watcher, an XEmbed tray (trayer): the icon docks there, clicks toggle the window
            and a right click pops the menu, which reads the table's captions in order; "隐藏"
            clicked there hides the window.
host-moves: the icon moving between tray hosts as they come and go, one row of HOST_MOVES per
            change: in the expected host only, and working there.

usage: test_tray.py ZORVIK_BINARY ARTIFACT_DIR sni|xembed|host-moves"""

import os
import re
import subprocess
import time

import dbus

from harness import (HEIGHT, HOME_URL, TEXTS, WIDTH, Failure, Session, Window, check, expect, main,
                     wait_for)
from build_values import MENU_ROWS  # noqa: I100  (on the path harness sets)

HERE = os.path.dirname(os.path.abspath(__file__))
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
TIP = TEXTS["TrayTip"]
SCREEN = (1280, 1024)
CENTRE = ((SCREEN[0] - WIDTH) // 2, (SCREEN[1] - HEIGHT) // 2, WIDTH, HEIGHT)


class Watcher:
    """The fake watcher as a process of its own, so that it can be restarted."""

    def __init__(self, session, name):
        self.session = session
        self.log_name = name
        self.process = session.spawn(["/usr/bin/python3", os.path.join(HERE, "fake_watcher.py")],
                                     log=name)
        wait_for(lambda: "ready" in session.log(name), "the fake watcher to start")

    def registered(self):
        return re.findall(r"^registered (\S+)$", self.session.log(self.log_name), re.M)

    def unregistered(self):
        return re.findall(r"^unregistered (\S+)$", self.session.log(self.log_name), re.M)

    def items(self):
        """The names registered now: every registration not followed by its name going away."""
        live = []
        for event, name in re.findall(r"^(registered|unregistered) (\S+)$",
                                      self.session.log(self.log_name), re.M):
            if name in live:
                live.remove(name)
            if event == "registered":
                live.append(name)
        return live

    def stop(self):
        self.session.stop(self.process)


def popup_menu(session, main_window):
    """The viewable override-redirect window of the client that is not its main window."""
    for wid in session.run("xdotool", "search", "--onlyvisible", "--class", "^zorvik$",
                           check=False).split():
        if wid == main_window.wid:
            continue
        if "Override Redirect State: yes" in session.run("xwininfo", "-all", "-id", wid,
                                                         check=False):
            window = Window(session, wid)
            if window.viewable():
                return window
    return None


def menu_rows(session, program):
    """The rows of the client's open pop-up menu as its accessibility tree gives them, top to
    bottom: dicts of kind ("command" or "separator"), caption and the box's middle y. Read as the
    client's user: only that user may use the accessibility bus its session started."""
    done = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "accessible_menu.py"),
                           str(program.process.pid)], env=session.env(), capture_output=True,
                          text=True, timeout=30, **session.user.popen_options())
    rows = []
    for line in done.stdout.splitlines():
        kind, _, y, _, height, caption = line.split("\t", 5)
        rows.append({"kind": kind, "caption": caption, "y": int(y) + int(height) // 2})
    return rows


def shown(rows):
    """What a person reads in the rows: each command's caption, "-" for a separator."""
    return ["-" if row["kind"] == "separator" else row["caption"] for row in rows]


# The rows the build's menu table says the menu shows, in the form of shown().
EXPECTED = ["-" if row["kind"] == "separator" else row["caption"] for row in MENU_ROWS]


class Client:
    """The running client with its main window and the ways into its tray icon."""

    def __init__(self, session):
        self.session = session
        # The accessibility bridge on, so that the menu's rows can be read back.
        self.program = session.start_program(extra_env={"NO_AT_BRIDGE": "0"})
        self.window = session.main_window(self.program)

    def state(self):
        """The window manager's state of the window: Normal, Iconic, or None when withdrawn."""
        match = re.search(r"window state: (\w+)", self.window.prop("WM_STATE"))
        return match.group(1) if match and match.group(1) != "Withdrawn" else None

    def hidden(self):
        return self.program.alive() and not self.window.viewable() and self.state() is None

    def shown_centred(self):
        return (self.window.viewable() and self.state() == "Normal" and
                self.window.outer_rect() == CENTRE)

    def drag_away(self):
        x, y, _, _ = self.window.client_rect()
        self.session.drag((x + 1, y + 1), (x - 199, y - 99))
        wait_for(lambda: self.window.outer_rect()[:2] == (CENTRE[0] - 200, CENTRE[1] - 100),
                 "the window to be dragged away", 5)

    def open_menu(self, pop):
        """Calls `pop` (which asks for the menu) and returns the menu window, its box and its
        rows as menu_rows() reads them, once it shows as many rows as the table has."""
        pop()
        menu = wait_for(lambda: popup_menu(self.session, self.window), "the tray menu", 5)
        rect = menu.client_rect()
        rows = []
        end = time.monotonic() + 5
        while time.monotonic() < end:  # until the tree has every row
            rows = menu_rows(self.session, self.program)
            if len(rows) >= len(MENU_ROWS):
                break
            time.sleep(0.1)
        return menu, rect, rows

    def choose(self, pop, caption):
        """Opens the menu and clicks the row that reads `caption`."""
        menu, rect, rows = self.open_menu(pop)
        found = [row for row in rows if row["kind"] == "command" and row["caption"] == caption]
        if len(found) != 1:
            raise Failure(f"expected one menu row reading {caption!r}, saw {shown(rows)}")
        self.session.click(rect[0] + rect[2] // 2, found[0]["y"])
        wait_for(lambda: not menu.viewable(), "the menu to close", 5)


def check_item_properties(item):
    props = item.GetAll(ITEM_INTERFACE, dbus_interface=dbus.PROPERTIES_IFACE)
    check(str(props["ToolTip"][2]) == TIP, f"the tooltip reads {TIP!r}")
    check(str(props["Title"]) == TIP, "the title is the tip as well")
    check(not bool(props["ItemIsMenu"]), "ItemIsMenu is false: clicks come as Activate")
    pixmaps = {(int(w), int(h)): bytes(data) for w, h, data in props["IconPixmap"]}
    check(all(len(data) == w * h * 4 for (w, h), data in pixmaps.items()),
          "each IconPixmap image is ARGB, 4 bytes a pixel")
    # The image's own 64x64, and a panel's small and large icon so that no host blows one up.
    check({(16, 16), (32, 32), (64, 64)} <= set(pixmaps),
          f"IconPixmap offers the image at 16, 32 and 64 pixels ({sorted(pixmaps)})")
    argb = pixmaps[(64, 64)]

    def pixel(x, y):
        return tuple(argb[(y * 64 + x) * 4:(y * 64 + x) * 4 + 4])
    # The image: an orange rounded square (240, 112, 32) with transparent corners.
    check(pixel(0, 0)[0] == 0, "the icon's corner is transparent (AND mask)")
    check(pixel(32, 2) == (255, 240, 112, 32),
          f"the icon's orange edge arrives as big-endian ARGB ({pixel(32, 2)})")


def test_status_notifier(binary, artifacts):
    with Session(binary, SCREEN, True, artifacts) as session:
        watcher = Watcher(session, "watcher")
        client = Client(session)
        bus = dbus.bus.BusConnection(session.bus_address)
        names = expect(watcher.registered, "the item registers with the watcher", 5)
        name = names[0]
        item = dbus.Interface(bus.get_object(name, "/StatusNotifierItem"), ITEM_INTERFACE)
        check_item_properties(item)

        # Activate toggles: hide, then show centred, also after the user moved the window.
        item.Activate(10, 10)
        expect(client.hidden, "Activate hides the window", 5)
        time.sleep(1)
        check(client.program.alive(), "hiding does not end the program")
        item.Activate(10, 10)
        expect(client.shown_centred, "a second Activate shows it centred", 5)
        client.drag_away()
        item.Activate(10, 10)
        expect(client.hidden, "Activate hides the dragged window", 5)
        item.Activate(10, 10)
        expect(client.shown_centred, "and the next one shows it centred again", 5)
        # A minimized window counts as visible: hidden first, then shown restored and centred.
        session.run("xdotool", "windowminimize", "--sync", client.window.wid)
        expect(lambda: client.state() == "Iconic", "the window is minimized", 5)
        item.Activate(10, 10)
        expect(client.hidden, "Activate hides the minimized window", 5)
        item.Activate(10, 10)
        expect(client.shown_centred, "the next Activate shows it restored and centred", 5)
        item.SecondaryActivate(10, 10)
        item.Scroll(1, "vertical")
        time.sleep(0.5)
        check(client.shown_centred(), "SecondaryActivate and Scroll change nothing")

        # ContextMenu: the table's rows, top-right corner at (x-5, y-5).
        menu, rect, rows = client.open_menu(lambda: item.ContextMenu(900, 700))
        session.screenshot("tray_menu")
        check((rect[0] + rect[2], rect[1]) == (895, 695),
              f"the menu's top-right corner is at (895, 695) (menu {rect})")
        check(shown(rows) == EXPECTED, f"the menu reads {EXPECTED} ({shown(rows)})")
        session.key(menu, "Escape")
        expect(lambda: not menu.viewable(), "Esc closes the menu", 5)
        time.sleep(0.5)
        check(client.program.alive() and client.window.viewable(),
              "and nothing else: the window stays")

        menu, _, _ = client.open_menu(lambda: item.ContextMenu(900, 700))
        session.click(100, 100)
        expect(lambda: not menu.viewable(), "a click elsewhere closes the menu", 5)
        time.sleep(0.5)
        check(client.shown_centred() and not session.browser_urls(), "and chooses nothing")

        client.drag_away()
        client.choose(lambda: item.ContextMenu(900, 700), TEXTS["MenuShow"])
        expect(client.shown_centred, "\"显示\" brings the dragged window back to the centre", 5)
        client.choose(lambda: item.ContextMenu(900, 700), TEXTS["MenuHide"])
        expect(client.hidden, "\"隐藏\" hides it", 5)
        menu, _, _ = client.open_menu(lambda: item.ContextMenu(600, 500))
        check(not client.window.viewable(), "the menu pops up while the window stays hidden")
        session.key(menu, "Escape")
        wait_for(lambda: not menu.viewable(), "the menu to close", 5)
        client.choose(lambda: item.ContextMenu(600, 500), TEXTS["MenuShow"])
        expect(client.shown_centred, "\"显示\" shows the hidden window centred", 5)
        client.choose(lambda: item.ContextMenu(900, 700), TEXTS["MenuSite"])
        expect(lambda: session.browser_urls() == [HOME_URL],
               f"\"Tamblo网\" hands {HOME_URL} to the default browser", 10)

        client.choose(lambda: item.ContextMenu(900, 700), TEXTS["MenuExit"])
        code = client.program.exit_code(10)
        check(code == 0, f"\"退出\" ends the program with 0 (got {code})")
        expect(lambda: name in watcher.unregistered(), "the item disappears from the tray", 5)
        check(not bus.name_has_owner(name), "its bus name is gone")


def tray_icon(session, tray):
    """The client's icon docked in the tray: a viewable window of class zorvik inside it, once
    the tray has given it its final place and size."""
    tx, ty, tw, th = tray.client_rect()
    for wid in session.run("xdotool", "search", "--onlyvisible", "--class", "^zorvik$",
                           check=False).split():
        window = Window(session, wid)
        info = window.info()
        if info and tx <= info["x"] < tx + tw and ty <= info["y"] < ty + th:
            time.sleep(0.2)
            if window.info() == info and info["width"] > 1:
                return window
    return None


def start_tray(session, name):
    process = session.spawn(["trayer", "--edge", "bottom", "--align", "right", "--widthtype",
                             "pixel", "--width", "64", "--heighttype", "pixel", "--height",
                             "32", "--SetDockType", "true", "--transparent", "false"], log=name)
    wid = wait_for(lambda: session.run("xdotool", "search", "--onlyvisible", "--class",
                                       "^trayer$", check=False).split(), "trayer's window", 5)
    return process, Window(session, wid[0])


def test_xembed(binary, artifacts):
    with Session(binary, SCREEN, True, artifacts) as session:
        trayer, tray = start_tray(session, "trayer")
        client = Client(session)
        icon = expect(lambda: tray_icon(session, tray), "the icon docks in the XEmbed tray", 5)
        time.sleep(0.5)
        session.screenshot("tray_xembed")
        x, y, w, h = icon.client_rect()
        session.click(x + w // 2, y + h // 2)
        expect(client.hidden, "a left click on the docked icon hides the window", 5)
        session.click(x + w // 2, y + h // 2)
        expect(client.shown_centred, "the next one shows it centred", 5)
        menu, rect, rows = client.open_menu(lambda: session.click(x + w // 2, y + h // 2, 3))
        check(shown(rows) == EXPECTED,
              f"a right click pops the tray menu up, reading {EXPECTED} ({shown(rows)})")
        session.key(menu, "Escape")
        wait_for(lambda: not menu.viewable(), "the menu to close", 5)
        # The caption does what it says: "隐藏" hides.
        client.choose(lambda: session.click(x + w // 2, y + h // 2, 3), TEXTS["MenuHide"])
        expect(client.hidden, "\"隐藏\" in the XEmbed tray's menu hides the window", 5)
        session.click(x + w // 2, y + h // 2)
        expect(client.shown_centred, "a left click shows it again", 5)
        session.key(client.window, "Escape")
        code = client.program.exit_code(10)
        check(code == 0, f"Esc ends the program with 0 (got {code})")


# --- the icon moving between tray hosts ---

class Hosts:
    """The tray hosts running on the session (a fake StatusNotifierWatcher, an XEmbed tray) and
    the client whose icon moves between them."""

    def __init__(self, session):
        self.session = session
        self.bus = dbus.bus.BusConnection(session.bus_address)
        self.watcher = None
        self.trayer = None
        self.tray = None
        self.client = None
        self.item_name = None
        self.started = 0

    def running(self):
        return tuple(host for host, up in (("watcher", self.watcher), ("xembed", self.trayer))
                     if up)

    def _name(self, prefix):
        self.started += 1
        return f"{prefix}{self.started}"

    # The changes of HOST_MOVES.
    def start_client(self):
        self.client = Client(self.session)

    def start_watcher(self):
        self.watcher = Watcher(self.session, self._name("watcher"))

    def stop_watcher(self):
        self.watcher.stop()
        self.watcher = None

    def restart_watcher(self):
        self.stop_watcher()
        self.start_watcher()

    def start_xembed(self):
        self.trayer, self.tray = start_tray(self.session, self._name("trayer"))

    def stop_xembed(self):
        self.session.stop(self.trayer)
        self.trayer = self.tray = None

    def replace_xembed(self):
        self.stop_xembed()
        self.start_xembed()

    # Where the icon is, and using it there. The item may come back under another bus name
    # after a stay in the XEmbed tray: the one registered now is the client's.
    def in_watcher(self):
        items = self.watcher.items()
        if len(items) != 1 or not self.bus.name_has_owner(items[0]):
            return False
        self.item_name = items[0]
        return True

    def toggle_with_watcher(self):
        item = dbus.Interface(self.bus.get_object(self.item_name, "/StatusNotifierItem"),
                              ITEM_INTERFACE)
        item.Activate(10, 10)

    def docked_icon(self):
        return tray_icon(self.session, self.tray)


# (hosts running before, the change, the host the icon is in afterwards). Each row starts where
# the one before ended.
HOST_MOVES = [
    (("watcher",), "the client starts", Hosts.start_client, "watcher"),
    (("watcher",), "the watcher restarts", Hosts.restart_watcher, "watcher"),
    (("watcher",), "an XEmbed tray starts", Hosts.start_xembed, "watcher"),
    (("watcher", "xembed"), "the watcher goes for good", Hosts.stop_watcher, "xembed"),
    (("xembed",), "the XEmbed tray is replaced", Hosts.replace_xembed, "xembed"),
    (("xembed",), "a watcher appears", Hosts.start_watcher, "watcher"),
    (("watcher", "xembed"), "the XEmbed tray goes", Hosts.stop_xembed, "watcher"),
]


def test_host_moves(binary, artifacts):
    with Session(binary, SCREEN, True, artifacts) as session:
        hosts = Hosts(session)
        hosts.start_watcher()
        for number, (before, change, act, expected) in enumerate(HOST_MOVES, 1):
            if hosts.running() != before:
                raise Failure(f"HOST_MOVES row {number} expects {before} running, the row "
                              f"before left {hosts.running()}")
            act(hosts)
            client = hosts.client
            if expected == "watcher":
                expect(hosts.in_watcher, f"{change}: the item is registered with the watcher", 5)
                if hosts.tray is not None:
                    expect(lambda: hosts.docked_icon() is None,
                           f"{change}: and the icon is not in the XEmbed tray", 5)

                def toggle():
                    hosts.toggle_with_watcher()
            else:
                icon = expect(hosts.docked_icon, f"{change}: the icon docks in the XEmbed tray", 5)
                x, y, w, h = icon.client_rect()

                def toggle():
                    hosts.session.click(x + w // 2, y + h // 2)
            session.screenshot(f"tray_host_move_{number}")
            toggle()
            expect(client.hidden, f"{change}: using the icon there hides the window", 5)
            toggle()
            expect(client.shown_centred, f"{change}: and shows it centred again", 5)
        session.key(hosts.client.window, "Escape")
        code = hosts.client.program.exit_code(10)
        check(code == 0, f"Esc ends the program with 0 (got {code})")


if __name__ == "__main__":
    main([("sni", lambda args: test_status_notifier(args.binary, args.artifacts)),
          ("xembed", lambda args: test_xembed(args.binary, args.artifacts)),
          ("host-moves", lambda args: test_host_moves(args.binary, args.artifacts))])
