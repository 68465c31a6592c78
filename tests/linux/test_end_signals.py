#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP end the Linux client as its close button does: the program ends
with 0 (its own end ran, the loop's quit code), the StatusNotifierItem leaves the bus, and
WebKit's web and network processes end with it. Each signal comes in another state of the
program: the window shown, the window hidden through the tray, the tray menu open (the menu's own
modal loop is running then; the menu closes and chooses nothing).
While the fatal error box is up the program's loop never runs again, so SIGTERM then ends the
process by its default action, as it did before the program took the signal: it must not be
swallowed.

usage: test_end_signals.py ZORVIK_BINARY ARTIFACT_DIR"""

import os
import shutil
import signal

import dbus

from harness import TEXTS, Session, check, expect, run_test, wait_for
from test_process import a_shared_object_without_the_export, copy_program
from test_tray import ITEM_INTERFACE, SCREEN, Client, Watcher

CASES = (
    # signal, the state the program is in when the signal comes
    (signal.SIGTERM, "shown"),
    (signal.SIGINT, "hidden"),
    (signal.SIGHUP, "menu open"),
)


def process_start(pid):
    """(start time, state) of a process from /proc, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError):
        return None
    return fields[19], fields[0]


def descendants(pid):
    """The processes below `pid`, as {pid: start time}."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError):
            continue
        children.setdefault(int(fields[1]), []).append((int(entry), fields[19]))
    found = {}
    pending = [pid]
    while pending:
        for child, start in children.get(pending.pop(), []):
            found[child] = start
            pending.append(child)
    return found


def still_running(processes):
    """Those of `processes` that still run: the same pid and start time, and not a zombie (a
    zombie has ended; only its parent has not collected it yet)."""
    running = []
    for pid, start in processes.items():
        now = process_start(pid)
        if now is not None and now[0] == start and now[1] != "Z":
            running.append(pid)
    return running


def web_processes(program):
    """WebKit's processes once the page load has started them (at least web and network)."""
    processes = descendants(program.process.pid)
    names = []
    for pid in processes:
        try:
            with open(f"/proc/{pid}/comm") as f:
                names.append(f.read().strip())
        except FileNotFoundError:
            pass
    if any("WebProcess" in n or "WebKitWebProces" in n for n in names) and \
            any("Network" in n for n in names):
        return processes
    return None


def run_case(binary, artifacts, signal_number, state):
    name = signal.Signals(signal_number).name
    print(f"--- {name} with the window {state} ---", flush=True)
    with Session(binary, SCREEN, True, artifacts) as session:
        watcher = Watcher(session, "watcher")
        client = Client(session)
        bus = dbus.bus.BusConnection(session.bus_address)
        item_name = expect(watcher.registered, "the item is on the bus", 5)[0]
        item = dbus.Interface(bus.get_object(item_name, "/StatusNotifierItem"), ITEM_INTERFACE)
        children = wait_for(lambda: web_processes(client.program),
                            "WebKit's web and network processes", 10)

        if state == "hidden":
            item.Activate(10, 10)
            expect(client.hidden, "Activate hides the window", 5)
        elif state == "menu open":
            menu, _, rows = client.open_menu(lambda: item.ContextMenu(900, 700))
            check(len(rows) == 5, "the tray menu is open")

        os.kill(client.program.process.pid, signal_number)
        code = client.program.exit_code(10)
        check(code == 0, f"{name} ends the program with 0 (got {code})")
        expect(lambda: item_name in watcher.unregistered(), "the item leaves the tray", 5)
        check(not bus.name_has_owner(item_name), "its bus name is gone")
        expect(lambda: not still_running(children),
               f"no child process is left (had {sorted(children)})", 10)
        if state == "menu open":
            # (The menu's modal loop must have ended for the program to reach its end at all.)
            check(not session.browser_urls(), "the menu chose nothing")


def fatal_box_case(binary, artifacts):
    print("--- SIGTERM while the fatal error box is up ---", flush=True)
    with Session(binary, SCREEN, False, artifacts) as session:
        directory = os.path.join(session.root, "broken")
        copied = copy_program(binary, directory)
        shutil.copy(a_shared_object_without_the_export(binary),
                    os.path.join(directory, "urlmon.dll"))
        program = session.start_program_at(copied)
        expect(lambda: session.run("xdotool", "search", "--onlyvisible", "--name",
                                   "^%s$" % TEXTS["FatalTitle"], check=False).split(),
               "the fatal error box is up", 10)
        os.kill(program.process.pid, signal.SIGTERM)
        code = program.exit_code(10)
        check(code == -signal.SIGTERM, f"SIGTERM ends the process by its default action ({code})")


def main(args):
    binary, artifacts = args[0], args[1]
    for signal_number, state in CASES:
        run_case(binary, artifacts, signal_number, state)
    fatal_box_case(binary, artifacts)


if __name__ == "__main__":
    run_test(main)
