#!/usr/bin/env python3
"""The tray menu as tray hosts that show an item's menu themselves see it (com.canonical.dbusmenu).
(The icon moving between a StatusNotifierWatcher and an XEmbed tray: test_tray.py host-moves.)

dbusmenu:     a fake watcher: the item names its menu in Menu; the layout read over D-Bus holds
              the rows of the build's menu table, in order, with their captions (UTF-8) and
              command identifiers, each enabled; an Event "clicked" for a row runs its command.
xfce:         a real StatusNotifier host, xfce4-panel: the icon is found on screen in the panel;
              left clicks hide and show the window centred; a right click opens the panel's
              rendering of our menu with its rows; "隐藏", "显示", "Tamblo网" and "退出" work
              when clicked there, and the item leaves the bus.

usage: test_tray_menu.py ZORVIK_BINARY ARTIFACT_DIR dbusmenu|xfce"""

import re
import time

import dbus

from fake_watcher import WATCHER
from harness import HOME_SITE, TEXTS, Session, Window, check, expect, main, wait_for
from build_values import MENU_ROWS, menu_row  # noqa: I100  (on the path harness sets)
from test_tray import ITEM_INTERFACE, SCREEN, Client, Watcher

MENU_INTERFACE = "com.canonical.dbusmenu"
# The tray image's main colour (its orange face), as a person would spot the icon.
ICON_COLOUR = (240, 112, 32)


def menu_layout(bus, name):
    """The item's Menu path and the rows of its exported menu: (id, properties) in order."""
    item = bus.get_object(name, "/StatusNotifierItem")
    path = item.Get(ITEM_INTERFACE, "Menu", dbus_interface=dbus.PROPERTIES_IFACE)
    menu = dbus.Interface(bus.get_object(name, path), MENU_INTERFACE)
    _, (root_id, _, children) = menu.GetLayout(0, -1, dbus.Array([], signature="s"))
    check(int(root_id) == 0, "the layout starts at the root item 0")
    return path, menu, [(int(child[0]), dict(child[1])) for child in children]


def test_dbusmenu(binary, artifacts, home_site):
    with Session(binary, SCREEN, True, artifacts) as session:
        watcher = Watcher(session, "watcher")
        client = Client(session)
        bus = dbus.bus.BusConnection(session.bus_address)
        name = expect(watcher.registered, "the item registers with the watcher", 5)[0]
        path, menu, rows = menu_layout(bus, name)
        check(path == "/MenuBar", f"the item names its menu in Menu ({path})")
        expected_ids = [row["id"] for row in MENU_ROWS]
        check([row_id for row_id, _ in rows] == expected_ids,
              f"the table's rows with their command identifiers {expected_ids} ({rows})")
        for (row_id, props), row in zip(rows, MENU_ROWS):
            label = row["caption"]
            if row["kind"] == "separator":
                check(props.get("type") == "separator" and "label" not in props,
                      f"row {row_id} is a separator")
            else:
                check(str(props.get("label")) == label and props.get("type", "standard") ==
                      "standard", f"row {row_id} reads {label!r}")
            # libdbusmenu leaves out properties that have their default value (enabled = true).
            check(bool(props.get("enabled", True)), f"row {row_id} is enabled")
            check("toggle-type" not in props and "children-display" not in props,
                  f"row {row_id} has no check mark and no submenu")

        def click(caption):
            """A click on the exported row that reads `caption` (a separator: "-")."""
            row_id = next(row_id for row_id, props in rows
                          if str(props.get("label", "-")) == caption)
            menu.Event(row_id, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))

        menu.AboutToShow(0)
        click(TEXTS["MenuHide"])
        expect(client.hidden, "\"隐藏\" clicked in the exported menu hides the window", 5)
        click(TEXTS["MenuShow"])
        expect(client.shown_centred, "\"显示\" shows it centred", 5)
        click("-")  # the separator: no command
        click(TEXTS["MenuSite"])
        url = "http://" + home_site
        expect(lambda: session.browser_urls() == [url],
               f"\"Tamblo网\" hands {url} to the default browser", 10)
        check(client.shown_centred(), "the window stays as it was")
        click(TEXTS["MenuExit"])
        code = client.program.exit_code(10)
        check(code == 0, f"\"退出\" ends the program with 0 (got {code})")
        expect(lambda: name in watcher.unregistered(), "the item leaves the tray", 5)


# --- a real panel ---

def owned(bus, name):
    return bus.name_has_owner(name)


def icon_spots(image, box):
    """Centres of the runs of the tray image's colour inside box (x, y, w, h), left to right:
    one per icon or picture of that colour."""
    x0, y0, width, height = box
    columns = [x for x in range(x0, x0 + width)
               if any(image.pixel(x, y) == ICON_COLOUR for y in range(y0, y0 + height))]
    spots, run = [], []
    for x in columns:
        if run and x != run[-1] + 1:
            spots.append(run)
            run = []
        run.append(x)
    if run:
        spots.append(run)
    result = []
    for run in spots:
        rows = [y for y in range(y0, y0 + height)
                if any(image.pixel(x, y) == ICON_COLOUR for x in run)]
        result.append(((run[0] + run[-1]) // 2, (rows[0] + rows[-1]) // 2))
    return result


def menu_rows(image, rect):
    """The rows of a menu drawn in any theme, top to bottom: ("text", y_middle) for a band of
    glyphs standing out from the menu's background, ("separator", y) for a line of one other
    colour across the menu."""
    x, y, width, height = rect
    left, right = x + 3, x + width - 3
    counts = {}
    for row in range(y, y + height):
        for px in range(left, right):
            counts[image.pixel(px, row)] = counts.get(image.pixel(px, row), 0) + 1
    background = max(counts, key=counts.get)

    def far(pixel):
        return sum(abs(a - b) for a, b in zip(pixel, background)) > 3 * 60

    rows, band_start, band_end, gap = [], None, None, 0
    for row in range(y + 2, y + height - 2):
        pixels = [image.pixel(px, row) for px in range(left, right)]
        if any(far(p) for p in pixels):
            band_start = row if band_start is None else band_start
            band_end, gap = row, 0
            continue
        if band_start is not None:
            gap += 1
            if gap > 3:  # the gaps inside one line of glyphs are narrower than between rows
                rows.append(("text", (band_start + band_end) // 2))
                band_start = None
        if len(set(pixels)) == 1 and pixels[0] != background and band_start is None and \
                (not rows or rows[-1][0] != "separator"):
            rows.append(("separator", row))
    if band_start is not None:
        rows.append(("text", (band_start + band_end) // 2))
    return rows


def override_redirect_windows(session):
    """The viewable override-redirect top-level windows on the screen (menus, tooltips), not
    counting the 1-pixel helpers that toolkits keep off screen."""
    found = set()
    tree = session.run("xwininfo", "-root", "-children", check=False)
    for wid in re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M):
        info = session.run("xwininfo", "-all", "-id", wid, check=False)
        if "Map State: IsViewable" in info and "Override Redirect State: yes" in info:
            window = Window(session, wid).info()
            if window and window["x"] >= 0 and window["y"] >= 0 and window["width"] > 20:
                found.add(wid)
    return found


class Panel:
    """xfce4-panel on the session's display and bus, with its StatusNotifier host (systray)."""

    def __init__(self, session, bus):
        self.session = session
        self.process = session.spawn(["xfce4-panel"], log="panel")
        expect(lambda: owned(bus, WATCHER), "xfce4-panel's systray owns the watcher name", 20)
        self.watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
        # The top panel's strip, where the notification area sits at the right end.
        self.strip = (SCREEN[0] // 2, 0, SCREEN[0] // 2, 30)

    def items(self):
        try:
            return [str(name) for name in self.watcher.Get(
                WATCHER, "RegisteredStatusNotifierItems", dbus_interface=dbus.PROPERTIES_IFACE)]
        except dbus.DBusException:
            return []

    def icon(self):
        """Where the tray image shows in the panel's right half, once it stays put."""
        spots = icon_spots(self.session.pixels(), self.strip)
        if len(spots) != 1:
            return None
        time.sleep(0.2)
        return spots[0] if icon_spots(self.session.pixels(), self.strip) == spots else None


def test_xfce(binary, artifacts, home_site):
    with Session(binary, SCREEN, True, artifacts) as session:
        bus = dbus.bus.BusConnection(session.bus_address)
        panel = Panel(session, bus)
        check(not icon_spots(session.pixels(), panel.strip), "no icon of ours before the start")
        client = Client(session)
        expect(lambda: any(n.startswith(":") or "StatusNotifierItem" in n for n in panel.items()),
               "the item is registered with the panel", 10)
        x, y = expect(panel.icon, "the tray image shows in the panel's notification area", 10)
        session.screenshot("xfce_panel")

        session.click(x, y)
        expect(client.hidden, "a left click on the icon hides the window", 5)
        session.click(x, y)
        expect(client.shown_centred, "the next left click shows it centred", 5)

        def open_menu():
            before = override_redirect_windows(session)
            session.click(x, y, 3)
            wid = wait_for(lambda: list(override_redirect_windows(session) - before),
                           "the panel to open a menu", 5)[0]
            menu = Window(session, wid)
            rect = menu.client_rect()
            rows = wait_for(lambda: (lambda r: r if len(r) == len(MENU_ROWS) else None)(
                menu_rows(session.pixels(), rect)), "the menu's rows to be drawn", 5)
            return menu, rect, rows

        def choose(entry):
            menu, rect, rows = open_menu()
            session.click(rect[0] + rect[2] // 2, rows[MENU_ROWS.index(menu_row(entry))][1])
            wait_for(lambda: not menu.viewable(), "the menu to close", 5)

        menu, rect, rows = open_menu()
        session.screenshot("xfce_panel_menu")
        # The panel draws the menu itself: its pixels are all there is to read.
        kinds = ["separator" if row["kind"] == "separator" else "text" for row in MENU_ROWS]
        check([kind for kind, _ in rows] == kinds,
              f"a right click opens our menu, rows {kinds} ({rows})")
        check(rect[3] < 300, f"and not the panel's own longer menu ({rect})")
        session.key(menu, "Escape")
        wait_for(lambda: not menu.viewable(), "the menu to close", 5)
        time.sleep(0.5)
        check(client.shown_centred(), "closing the menu changes nothing")

        choose("HideEntry")
        expect(client.hidden, "\"隐藏\" in the panel's menu hides the window", 5)
        choose("ShowEntry")
        expect(client.shown_centred, "\"显示\" shows it centred", 5)
        choose("SiteEntry")
        url = "http://" + home_site
        expect(lambda: session.browser_urls() == [url],
               f"\"Tamblo网\" hands {url} to the default browser", 10)
        names = panel.items()
        choose("ExitEntry")
        code = client.program.exit_code(10)
        check(code == 0, f"\"退出\" ends the program with 0 (got {code})")
        expect(lambda: not panel.items(), "the item leaves the panel", 5)
        # The panel lists an item as "BUS-NAME/OBJECT-PATH".
        bus_names = [n.split("/")[0] for n in names]
        check(bus_names and not any(owned(bus, n) for n in bus_names),
              f"its bus name is gone ({bus_names})")
        expect(lambda: not icon_spots(session.pixels(), panel.strip),
               "and its image leaves the panel", 5)


if __name__ == "__main__":
    main([(name, lambda args, test=test: test(args.binary, args.artifacts, HOME_SITE))
          for name, test in (("dbusmenu", test_dbusmenu), ("xfce", test_xfce))])
