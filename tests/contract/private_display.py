#!/usr/bin/env python3
"""Runs a contract test program on the integration tests' own private desktop (tests/tools/
desktop.py): an Xvfb of its own with a D-Bus session (the GTK tray adapter looks for a tray host
there), with --openbox a window manager (on Linux, who activates a window is the window manager's
business), or with --wine-state DIR under Wine, in a prefix the Wine suite's WineEnv makes there on
first use and keeps for later runs. Either way the default browser is a stand-in that records the
addresses it is given (the desktop's fake browser, the prefix's browser setting), and the program
finds that record through ZORVIK_CONTRACT_BROWSER_LOG. Everything started here is ended here, also
when the program fails or hangs.

usage: private_display.py [--openbox] [--wine-state DIR] [--timeout S] -- PROGRAM [ARGS...]"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tools"), os.path.join(HERE, "..", "wine")]
from desktop import Desktop, Display  # noqa: E402
import winetest  # noqa: E402


def run(command, env, timeout):
    try:
        return subprocess.run(command, env=env, timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        # Ended here rather than by CTest, so that the clean-up of the caller still runs.
        print("the program did not end within %d s" % timeout, flush=True)
        return 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--openbox", action="store_true")
    parser.add_argument("--wine-state")
    parser.add_argument("--timeout", type=int, default=120,
                        help="seconds the program may run (a case waiting forever fails)")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program given")

    if args.wine_state:
        wine = winetest.WineEnv(args.wine_state, winetest.Arch("x86_64"))
        if not os.path.isfile(os.path.join(wine.prefix, "system.reg")):
            wine.setup()
        log = os.path.join(wine.root, "browser-urls.txt")
        if os.path.exists(log):
            os.remove(log)
        with Display() as display:
            try:
                env = wine.base_env(display.name, chinese=False)
                # The prefix's browser script writes where the Linux side says; the program reads
                # it through Wine's drive Z:, which is the root of the Linux file system.
                env.update(ZORVIK_TEST_BROWSER_LOG=log,
                           ZORVIK_CONTRACT_BROWSER_LOG="Z:" + log.replace("/", "\\"))
                return run([wine.loader] + command, env, args.timeout)
            finally:
                # Only this prefix's server and the programs it still runs, before their display
                # goes.
                wine.cleanup()
    with Desktop(window_manager=args.openbox, name="contract") as desktop:
        env = desktop.env({"ZORVIK_CONTRACT_BROWSER_LOG": desktop.browser_log})
        return run(command, env, args.timeout)


if __name__ == "__main__":
    sys.exit(main())
