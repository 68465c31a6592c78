#!/usr/bin/env python3
"""The main window and the XEmbed tray's pop-up menu at GTK's display scales (GDK_SCALE 1, 2, 3)
under openbox, measured from the X server in device pixels as a person would see them: the outer
size is the build's size times the scale (within half an application pixel: the client is a
whole number of application pixels and openbox's frame need not be a multiple of the scale); the
window is centred on the screen after start-up and again after it was dragged away, hidden and
shown from the tray; a right click on the docked icon pops the menu up with its top-right corner
at the pointer less 5 application pixels each way. Then a StatusNotifierWatcher appears, the icon
becomes an item, and the host's ContextMenu(x, y), a root-window point in device pixels, pops the
menu up at that point in application pixels (truncated as GTK truncates) less 5.

usage: test_display_scale.py ZORVIK_BINARY ARTIFACT_DIR [--only scale-1|scale-2|scale-3]"""

import re
import time

import dbus

from harness import HEIGHT, WIDTH, Session, Window, check, expect, main, wait_for
from test_tray import ITEM_INTERFACE, Watcher, popup_menu, tray_icon

CASES = {
    # name: (GDK_SCALE, screen in device pixels: the same 1280 x 800 application pixels)
    "scale-1": (1, (1280, 800)),
    "scale-2": (2, (2560, 1600)),
    "scale-3": (3, (3840, 2400)),
}


def centred(scale, screen):
    """The outer corner in device pixels: the program centres in application pixels, truncating
    toward zero, and X places that corner at scale times it."""
    return tuple(scale * int((screen[i] // scale - size) / 2)
                 for i, size in enumerate((WIDTH, HEIGHT)))


def start_tray(session, scale):
    """trayer along the top edge, so that the menu opens below the pointer; 32 application
    pixels high (trayer itself does not scale)."""
    session.spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                   "--width", str(64 * scale), "--heighttype", "pixel", "--height",
                   str(32 * scale), "--SetDockType", "true", "--transparent", "false"],
                  log="trayer")
    wid = wait_for(lambda: session.run("xdotool", "search", "--onlyvisible", "--class",
                                       "^trayer$", check=False).split(), "trayer's window", 5)
    return Window(session, wid[0])


def state(window):
    match = re.search(r"window state: (\w+)", window.prop("WM_STATE"))
    return match.group(1) if match and match.group(1) != "Withdrawn" else None


def check_outer_size(window, scale):
    left, right, top, bottom = window.frame_extents()
    _, _, width, height = window.outer_rect()
    print(f"frame (device) {left},{right},{top},{bottom}; outer {width}x{height}", flush=True)
    check(top > 0, "openbox draws a frame")
    for name, outer, asked, frame in (("width", width, WIDTH, left + right),
                                      ("height", height, HEIGHT, top + bottom)):
        check(2 * abs(outer - asked * scale) <= scale,
              f"outer {name} {outer} is {asked} x {scale} within half an application pixel")
        if frame % scale == 0:
            check(outer == asked * scale, f"exactly {asked * scale}: the frame fits the scale")
        check((outer - frame) % scale == 0, f"the client {name} is whole application pixels")


def on_pixel_grid(point, scale):
    """A device point that is a whole number of application pixels."""
    return tuple(scale * (v // scale) for v in point)


def run_case(name, args):
    scale, screen = CASES[name]
    print(f"GDK_SCALE={scale}, screen {screen[0]}x{screen[1]}", flush=True)
    with Session(args.binary, screen, True, args.artifacts) as session:
        tray = start_tray(session, scale)
        program = session.start_program(extra_env={"GDK_SCALE": str(scale)})
        window = session.main_window(program)
        corner = centred(scale, screen)

        def place():
            return window.outer_rect()[:2]
        expect(lambda: place() == corner, f"centred at {corner} after start (now {place()})", 5)
        size = window.outer_rect()[2:]
        check_outer_size(window, scale)
        session.screenshot(f"display_scale_{scale}_start")

        icon = expect(lambda: tray_icon(session, tray), "the icon docks in the XEmbed tray", 10)
        x, y, w, h = icon.client_rect()
        pointer = on_pixel_grid((x + w // 2, y + h // 2), scale)

        # Dragged away by the white strip left of the page, hidden and shown: centred again.
        cx, cy, _, _ = window.client_rect()
        session.drag((cx + 1, cy + 1), (cx + 1 - 204, cy + 1 - 102))
        moved = (corner[0] - 204, corner[1] - 102)
        expect(lambda: place() == moved, f"dragged to {moved} (now {place()})", 5)
        check(window.outer_rect()[2:] == size, "dragging keeps the size")
        session.click(*pointer)
        expect(lambda: not window.viewable() and state(window) is None,
               "a left click on the tray icon hides the window", 5)
        session.click(*pointer)
        expect(lambda: window.viewable() and place() == corner,
               f"the next shows it centred at {corner} again (now {place()})", 5)
        check(window.outer_rect()[2:] == size, "with the same size")
        session.screenshot(f"display_scale_{scale}_shown_again")

        # The pop-up menu: top-right corner at the pointer less 5 application pixels.
        session.click(*pointer, 3)
        menu = expect(lambda: popup_menu(session, window), "a right click pops the menu up", 5)
        mx, my, mw, mh = menu.client_rect()
        corner_at = (pointer[0] - 5 * scale, pointer[1] - 5 * scale)
        check((mx + mw, my) == corner_at,
              f"the menu's top-right corner is at {corner_at} for the pointer at {pointer} "
              f"(menu {mx},{my} {mw}x{mh})")
        time.sleep(0.3)
        session.screenshot(f"display_scale_{scale}_menu")
        session.key(menu, "Escape")
        expect(lambda: not menu.viewable(), "Esc closes the menu", 5)

        # The icon moves to a StatusNotifierWatcher; its host names points in device pixels. A
        # point just short of the next application pixel shows the truncation.
        watcher = Watcher(session, "watcher")
        name = expect(watcher.registered, "a watcher that appears gets the item", 5)[0]
        bus = dbus.bus.BusConnection(session.bus_address)
        item = dbus.Interface(bus.get_object(name, "/StatusNotifierItem"), ITEM_INTERFACE)
        asked = (900 * scale + scale - 1, 500 * scale + scale - 1)
        item.ContextMenu(*asked)
        menu = expect(lambda: popup_menu(session, window), "ContextMenu pops the menu up", 5)
        mx, my, mw, mh = menu.client_rect()
        corner_at = (scale * (900 - 5), scale * (500 - 5))
        check((mx + mw, my) == corner_at,
              f"the menu's top-right corner is at {corner_at} for ContextMenu{asked} "
              f"(menu {mx},{my} {mw}x{mh})")
        session.screenshot(f"display_scale_{scale}_item_menu")
        session.key(menu, "Escape")
        expect(lambda: not menu.viewable(), "Esc closes it", 5)

        session.key(window, "Escape")
        code = program.exit_code(10)
        check(code == 0, f"Esc ends the program with 0 (got {code})")


if __name__ == "__main__":
    main([(name, lambda args, name=name: run_case(name, args)) for name in CASES])
