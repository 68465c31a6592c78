#!/usr/bin/env python3
"""Prints every name and text in the accessibility tree of one application (found by process id)
on the session's accessibility bus, one per line: what a screen reader would read, the web
page's content included. Nothing is printed when the application is not (yet) in the tree.

Usage: accessible_texts.py PID"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def texts(node, depth=0):
    if node is None or depth > 60:
        return
    name = node.get_name()
    if name:
        yield name
    text = node.get_text_iface()
    if text is not None:
        content = text.get_text(0, text.get_character_count())
        if content:
            yield content
    for index in range(node.get_child_count()):
        yield from texts(node.get_child_at_index(index), depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            for line in texts(application):
                print(line.replace("\n", " "))


if __name__ == "__main__":
    main()
