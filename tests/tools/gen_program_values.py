#!/usr/bin/env python3
"""Writes the program's own values that the integration tests expect, as a Python module, from
the sources the build compiles: every text of src/services/texts.def (as UTF-8, with the build's
home site in place of ZORVIK_HOME_SITE) and the main window's stored settings from
src/ui/main_window.def (a data file of ZMAIN_WINDOW(field, value, effect) lines, read as data), and
the Internet feature controls the Windows build turns on, from
src/platform/win32/feature_controls.def (ZFEATURE_CONTROL(name, value, reason) lines), and the
tray menu's rows from src/ui/main_menu.def with the command identifiers from MenuCommandBase of
src/ui/window_definition.h, and the main window's class name from src/ui/main_window.h beside
main_window.def.
The tests import the result (program_values.py in the build tree), so no expected value is typed
a second time.

Usage: gen_program_values.py TEXTS_DEF MAIN_WINDOW_DEF FEATURE_CONTROLS_DEF HOME_SITE OUTPUT
                             MAIN_MENU_DEF WINDOW_DEFINITION_H"""
import ast
import os
import re
import sys


def texts(path, home_site):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = re.match(r"^ZTEXT\((\w+),\s*(.*)\)\s*$", line)
            if not match:
                continue
            name, expression = match.groups()
            # Adjacent C string literals and the home-site macro, concatenated as the compiler does.
            parts = re.findall(r'"[^"\\]*"|ZORVIK_HOME_SITE', expression)
            if "".join(parts).replace(" ", "") != expression.replace(" ", ""):
                sys.exit("%s: cannot read the text %s: %s" % (path, name, expression))
            values[name] = "".join(home_site if p == "ZORVIK_HOME_SITE" else ast.literal_eval(p)
                                   for p in parts)
    return values


def main_window(path):
    """Every ZMAIN_WINDOW line as field -> value: numbers, booleans and strings as themselves, a
    named value (win::RgbWhite, WindowPosition::Centred) as its name. Any other line that is not a
    comment or empty stops the build."""
    values = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("//"):
                continue
            match = re.fullmatch(
                r'ZMAIN_WINDOW\((\w+), ("[^"\\]*"|[\w:]+), (Used|Recorded)\)', line)
            if not match:
                sys.exit("%s:%d: not a ZMAIN_WINDOW(field, value, effect) line: %s"
                         % (path, number, line))
            field, value, _ = match.groups()
            if value in ("true", "false"):
                values[field] = value == "true"
            elif re.fullmatch(r"\d+|0x[0-9A-Fa-f]+", value) or value.startswith('"'):
                values[field] = ast.literal_eval(value)
            else:
                values[field] = value
    for field in ("width", "height"):
        if not isinstance(values.get(field), int):
            sys.exit("%s: no number for %s" % (path, field))
    return values


def feature_controls(path):
    """Every ZFEATURE_CONTROL line as (name, value), in the list's order. Any other line that is
    not a comment or empty stops the build, and so does a name given twice."""
    controls = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("//"):
                continue
            match = re.fullmatch(r'ZFEATURE_CONTROL\((FEATURE_\w+), (\d+), "[^"\\]+"\)', line)
            if not match:
                sys.exit("%s:%d: not a ZFEATURE_CONTROL(name, value, reason) line: %s"
                         % (path, number, line))
            controls.append((match.group(1), int(match.group(2))))
    names = [name for name, _ in controls]
    if not controls or len(set(names)) != len(names):
        sys.exit("%s: the list is empty or names a control twice" % path)
    return controls


def menu_command_base(path):
    """MenuCommandBase of window_definition.h: the identifier of the menu's hidden top entry."""
    with open(path, encoding="utf-8") as f:
        found = re.findall(r"\bMenuCommandBase = (\d+);", f.read())
    if len(found) != 1:
        sys.exit("%s: no single MenuCommandBase = <number>;" % path)
    return int(found[0])


def menu_rows(path, text_values, base):
    """The tray menu's rows of main_menu.def, top to bottom, each a dict: entry (its name in
    MainMenuEntry), kind ("command" or "separator"), text (its name in texts.def), caption (that
    text) and id (its command identifier: the n-th row has base + n). Any other line that is not
    a comment or empty stops the build, and so does an unknown text or an entry named twice."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("//"):
                continue
            match = (re.fullmatch(r"ZMENU_(COMMAND)\((\w+), (\w+), \w+\)", line) or
                     re.fullmatch(r"ZMENU_(SEPARATOR)\((\w+), (\w+)\)", line))
            if not match or match.group(3) not in text_values:
                sys.exit("%s:%d: not a ZMENU_COMMAND(entry, caption, handler) or "
                         "ZMENU_SEPARATOR(entry, caption) line with a text of texts.def: %s"
                         % (path, number, line))
            kind, entry, text = match.groups()
            rows.append({"entry": entry, "kind": kind.lower(), "text": text,
                         "caption": text_values[text], "id": base + len(rows) + 1})
    entries = [row["entry"] for row in rows]
    if not rows or len(set(entries)) != len(entries):
        sys.exit("%s: the menu has no rows or names an entry twice" % path)
    return rows


def window_class(main_window_def):
    """The class name of the main window, MainWindowClassName of main_window.h beside
    main_window.def: what the installer finds running copies by."""
    path = os.path.join(os.path.dirname(main_window_def), "main_window.h")
    with open(path, encoding="utf-8") as f:
        match = re.search(r'MainWindowClassName = "(\w+)";', f.read())
    if not match:
        sys.exit("%s: no MainWindowClassName" % path)
    return match.group(1)


def main():
    (texts_def, main_window_def, feature_controls_def, home_site, output, main_menu_def,
     window_definition_h) = sys.argv[1:]
    values = texts(texts_def, home_site)
    menu = menu_rows(main_menu_def, values, menu_command_base(window_definition_h))
    window = main_window(main_window_def)
    features = feature_controls(feature_controls_def)
    with open(output, "w", encoding="utf-8") as f:
        f.write("# Generated by tests/tools/gen_program_values.py from the program's sources.\n")
        f.write("TEXTS = {\n")
        for name, text in values.items():
            f.write("    %r: %r,\n" % (name, text))
        f.write("}\n")
        f.write("MAIN_WINDOW = {\n")
        for field, value in window.items():
            f.write("    %r: %r,\n" % (field, value))
        f.write("}\n")
        f.write("WINDOW_SIZE = (%d, %d)\n" % (window["width"], window["height"]))
        f.write("FEATURE_CONTROLS = %r\n" % (features,))
        f.write("MENU_ROWS = [\n")
        for row in menu:
            f.write("    %r,\n" % (row,))
        f.write("]\n")
        f.write("WINDOW_CLASS = %r\n" % window_class(main_window_def))


if __name__ == "__main__":
    main()
