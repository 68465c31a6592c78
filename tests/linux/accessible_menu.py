#!/usr/bin/env python3
"""Prints the rows of the pop-up menu one application (found by process id) shows, as its
accessibility tree on the session's accessibility bus gives them to a screen reader: one line per
row, top to bottom, "KIND<TAB>X<TAB>Y<TAB>WIDTH<TAB>HEIGHT<TAB>CAPTION", KIND "command" for an item
and "separator" for a dividing line, the box in screen pixels. Nothing is printed while no menu of
that application is showing.

Usage: accessible_menu.py PID"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

ITEMS = {Atspi.Role.MENU_ITEM: "command", Atspi.Role.CHECK_MENU_ITEM: "command",
         Atspi.Role.RADIO_MENU_ITEM: "command", Atspi.Role.SEPARATOR: "separator"}


def showing(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


def showing_menus(node, depth=0):
    if node is None or depth > 30:
        return
    if node.get_role() == Atspi.Role.MENU and showing(node):
        yield node
        return
    for index in range(node.get_child_count()):
        yield from showing_menus(node.get_child_at_index(index), depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is None or application.get_process_id() != pid:
            continue
        for menu in showing_menus(application):
            for row in range(menu.get_child_count()):
                item = menu.get_child_at_index(row)
                kind = ITEMS.get(item.get_role())
                if kind is None:
                    continue
                box = item.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
                print("\t".join([kind, str(box.x), str(box.y), str(box.width), str(box.height),
                                 (item.get_name() or "").replace("\n", " ")]))


if __name__ == "__main__":
    main()
