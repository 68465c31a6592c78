#!/usr/bin/python3
"""Soak benchmark of the tray: N toggles (left clicks) and M menu pops (right clicks, the menu
closed with Esc each time) on the Linux client through D-Bus and on the Windows build under Wine,
sampling the client process's resident memory, open descriptors and window count every 200
operations (and after the last one). Prints one table per client. Not a test: it checks nothing
but that each operation took effect; read the table for growth.

Linux: the client under Xvfb with a private D-Bus session and the tests' fake
StatusNotifierWatcher; the operations are Activate and ContextMenu calls on the item; each waits
until the window was hidden or shown, or until the menu is on screen and gone again after Esc.
Windows: zorvik.exe (x86_64) under Wine in a fresh prefix on a private Xvfb; the Wine test probe
posts the tray callback messages to the window as the shell's tray does (WM_APP+100, mouse
message in lParam) and closes each menu with Esc.

Samples: RSS (VmRSS) and open descriptors (/proc/PID/fd) of the process that runs the program
(for Wine the Linux process of zorvik.exe); windows: on Linux the X windows the client created
(those whose ids carry the client's X resource base), under Wine the Win32 windows of the process
(top level + child).

usage (run with /usr/bin/python3, which has python3-dbus and python3-gi; after building the
linux and win64 presets):
  scripts/soak.py [--toggles 2000] [--pops 300] [--every 200] [--only linux|wine]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "linux"))
sys.path.append(os.path.join(ROOT, "tests", "wine"))  # after tests/linux: both have a test_tray

import dbus  # noqa: E402
import harness  # noqa: E402
import test_tray  # noqa: E402
import winetest  # noqa: E402

X_RESOURCE_BASE_MASK = ~0x1FFFFF  # Xvfb gives each client 21 bits of resource ids


def status_kib(pid, field="VmRSS"):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def open_fds(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (FileNotFoundError, ProcessLookupError):
                continue
            children.setdefault(ppid, []).append(int(entry))
    found, pending = [], [pid]
    while pending:
        for child in children.get(pending.pop(), []):
            found.append(child)
            pending.append(child)
    return found


class Table:
    def __init__(self, title, extra):
        self.title = title
        self.extra = extra
        self.rows = []
        self.started = time.monotonic()

    def add(self, phase, ops, rss, fds, windows, extra):
        row = (phase, ops, rss, fds, windows, extra, time.monotonic() - self.started)
        self.rows.append(row)
        print("  sample: %s %d ops, RSS %d KiB, %d fds, %s windows, %s %s" %
              (phase, ops, rss, fds, windows, self.extra, extra), flush=True)

    def print(self):
        print()
        print(self.title)
        header = "| phase   | ops  | RSS KiB | fds | windows | %s | time s |" % self.extra
        print(header)
        print("|" + "|".join("-" * len(c) for c in header.split("|")[1:-1]) + "|")
        for phase, ops, rss, fds, windows, extra, seconds in self.rows:
            print("| %-7s | %4d | %7d | %3d | %7s | %*s | %6.1f |" %
                  (phase, ops, rss, fds, windows, len(self.extra), extra, seconds))
        first, last = self.rows[0], self.rows[-1]
        print("growth from start to end: RSS %+d KiB, fds %+d" %
              (last[2] - first[2], last[3] - first[3]))
        print(flush=True)


def soak_linux(binary, toggles, pops, every):
    artifacts = tempfile.mkdtemp(prefix="zorvik-soak-")
    table = Table(f"Linux client ({binary}), {toggles} toggles, {pops} menu pops",
                  "web processes RSS KiB")
    try:
        with harness.Session(binary, test_tray.SCREEN, False, artifacts) as session:
            watcher = test_tray.Watcher(session, "watcher")
            program = session.start_program()
            window = session.main_window(program)
            name = harness.wait_for(watcher.registered, "the item on the bus", 10)[0]
            bus = dbus.bus.BusConnection(session.bus_address)
            item = dbus.Interface(bus.get_object(name, "/StatusNotifierItem"),
                                  test_tray.ITEM_INTERFACE)
            pid = program.process.pid
            base = int(window.wid) & X_RESOURCE_BASE_MASK
            # Let the first page load and WebKit's processes settle before the first sample.
            harness.wait_for(lambda: len(descendants(pid)) >= 2, "WebKit's processes", 15)
            time.sleep(2)

            def x_windows():
                tree = session.run("xwininfo", "-root", "-tree")
                ids = [int(word, 16) for word in tree.split() if word.startswith("0x")]
                return sum(1 for wid in set(ids) if wid & X_RESOURCE_BASE_MASK == base)

            def sample(phase, ops):
                web = sum(status_kib(child) for child in descendants(pid))
                table.add(phase, ops, status_kib(pid), open_fds(pid), x_windows(), web)

            sample("start", 0)
            for i in range(toggles):
                shown = window.viewable()
                item.Activate(10, 10)
                harness.wait_for(lambda: window.viewable() != shown, f"toggle {i}", 10, 0.002)
                if (i + 1) % every == 0 or i + 1 == toggles:
                    sample("toggles", i + 1)
            for i in range(pops):
                item.ContextMenu(600, 500)
                menu = harness.wait_for(lambda: test_tray.popup_menu(session, window),
                                        f"menu {i}", 10, 0.01)
                # The open menu holds the keyboard grab: Esc goes to it.
                session.run("xdotool", "key", "Escape")
                harness.wait_for(lambda: not menu.viewable(), f"menu {i} to close", 10, 0.01)
                if (i + 1) % every == 0 or i + 1 == pops:
                    sample("pops", toggles + i + 1)
            program.process.send_signal(signal.SIGTERM)
            code = program.exit_code(15)
            print(f"  the client ended with {code} after SIGTERM", flush=True)
    finally:
        shutil.rmtree(artifacts, ignore_errors=True)
    return table


def soak_wine(exe, probe, toggles, pops, every):
    state = tempfile.mkdtemp(prefix="zorvik-soak-wine-")
    env = winetest.WineEnv(state, winetest.Arch("x86_64"))
    table = Table(f"Windows build under Wine ({exe}), {toggles} toggles, {pops} menu pops",
                  "top level/child")
    program = None
    try:
        print("  making a Wine prefix ...", flush=True)
        env.setup()
        with winetest.Display() as display:
            program = winetest.Program(env, display, exe)
            program.main_window(display, 60)
            pid = program.process.pid
            # Wine's loader turns into the Windows process itself (same pid).
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace")
            print(f"  sampling process {pid}: {command}", flush=True)
            if "zorvik.exe" not in command:
                raise winetest.Failure("the process started is not zorvik.exe's")
            time.sleep(2)

            def run_probe(*args, timeout=60):
                done = subprocess.run([env.loader, probe, *args], env=program.env,
                                      capture_output=True, timeout=timeout)
                out = done.stdout.decode("utf-8", "replace").strip()
                if done.returncode != 0:
                    raise winetest.Failure(f"probe {' '.join(args)}: {out}")
                return out

            def sample(phase, ops):
                # "windows TOP CHILD"
                words = run_probe("windows", winetest.TITLE).split()
                windows = int(words[1]) + int(words[2])
                table.add(phase, ops, status_kib(pid), open_fds(pid), windows,
                          f"{words[1]}/{words[2]}")

            sample("start", 0)
            done = 0
            while done < toggles:
                batch = min(every, toggles - done)
                run_probe("tray-soak", winetest.TITLE, str(batch), "0", timeout=600)
                done += batch
                sample("toggles", done)
            done = 0
            while done < pops:
                batch = min(every, pops - done)
                run_probe("tray-soak", winetest.TITLE, "0", str(batch), timeout=600)
                done += batch
                sample("pops", toggles + done)
            program.press(display, "Escape")
            print(f"  zorvik.exe ended with {program.exit_code(30)} after Esc", flush=True)
    finally:
        if program is not None:
            program.stop()
        env.cleanup()
        shutil.rmtree(state, ignore_errors=True)
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--toggles", type=int, default=2000)
    parser.add_argument("--pops", type=int, default=300)
    parser.add_argument("--every", type=int, default=200)
    parser.add_argument("--only", choices=("linux", "wine"))
    parser.add_argument("--linux-binary", default=os.path.join(ROOT, "build/linux/zorvik"))
    parser.add_argument("--wine-exe", default=os.path.join(ROOT, "build/win64/zorvik.exe"))
    parser.add_argument("--probe",
                        default=os.path.join(ROOT, "build/linux/tests/wine/x86_64/probe.exe"))
    args = parser.parse_args()
    tables = []
    if args.only in (None, "linux"):
        tables.append(soak_linux(args.linux_binary, args.toggles, args.pops, args.every))
    if args.only in (None, "wine"):
        tables.append(soak_wine(os.path.abspath(args.wine_exe), os.path.abspath(args.probe),
                                args.toggles, args.pops, args.every))
    for table in tables:
        table.print()


if __name__ == "__main__":
    try:
        main()
    except harness.Failure as failure:
        sys.exit(f"soak stopped: {failure}")
