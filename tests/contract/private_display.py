#!/usr/bin/env python3
"""Runs a contract test program on a private display: its own Xvfb on a free display number
(Xvfb picks it itself with -displayfd, so parallel runs never collide), with --openbox a window
manager on it (on Linux, who activates a window is the window manager's business), its own D-Bus
session with --dbus (the GTK tray adapter looks for a tray host there), and with --wine-prefix DIR
under Wine in its own prefix, made on first use and kept for later runs. Everything started here is
ended here, also when the program fails.

usage: private_display.py [--openbox] [--dbus] [--wine-prefix DIR] [--timeout S]
                          -- PROGRAM [ARGS...]"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        xvfb.wait()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def start_openbox(display, folder):
    """openbox, once it handles requests. Its _NET_SUPPORTING_WM_CHECK comes before it loads its
    configuration, when a map request would wait in its queue for the next X event; it runs its
    --startup command just before its main loop."""
    marker = os.path.join(folder, "openbox-running")
    openbox = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch '%s'" % marker],
                               env=dict(os.environ, DISPLAY=display, HOME=folder),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.monotonic() + 30
    while not os.path.exists(marker):
        if openbox.poll() is not None or time.monotonic() > end:
            openbox.kill()
            openbox.wait()
            sys.exit("openbox did not start")
        time.sleep(0.05)
    return openbox


def wine_env(prefix, display):
    env = {k: v for k, v in os.environ.items() if not k.startswith("WINE")}
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINELOADER=WINE64, DISPLAY=display,
               # No Mono or Gecko here: wineboot must not offer to download them.
               WINEDLLOVERRIDES="mscoree,mshtml=")
    return env


def ensure_prefix(prefix, env):
    if os.path.isfile(os.path.join(prefix, "system.reg")):
        return
    os.makedirs(prefix, exist_ok=True)
    subprocess.run([WINE64, "wineboot", "-i"], env=env, check=True, timeout=300,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-w"], env=env, timeout=120)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--openbox", action="store_true")
    parser.add_argument("--dbus", action="store_true")
    parser.add_argument("--wine-prefix")
    parser.add_argument("--timeout", type=int, default=120,
                        help="seconds the program may run (a case waiting forever fails)")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program given")

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    folder = tempfile.TemporaryDirectory(prefix="zorvik-contract-")
    openbox = None
    try:
        if args.openbox:
            openbox = start_openbox(display, folder.name)
        if args.wine_prefix:
            prefix = os.path.abspath(args.wine_prefix)
            env = wine_env(prefix, display)
            ensure_prefix(prefix, env)
            command = [WINE64] + command
        if args.dbus:
            command = ["dbus-run-session", "--"] + command
        try:
            return subprocess.run(command, env=env, timeout=args.timeout).returncode
        except subprocess.TimeoutExpired:
            # Ended here rather than by CTest, so that the clean-up below still runs.
            print("the program did not end within %d s" % args.timeout, flush=True)
            return 1
    finally:
        if args.wine_prefix:
            # Only this prefix's server and the programs it still runs.
            subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        if openbox:
            openbox.terminate()
            openbox.wait()
        xvfb.terminate()
        xvfb.wait()
        folder.cleanup()


if __name__ == "__main__":
    sys.exit(main())
