"""The Linux client in a private world, for the tests of this folder and of tests/package: the
shared desktop (tests/tools/desktop.py: Xvfb, optionally openbox, D-Bus, a fake default browser)
with its http_proxy pointing at the shared 127.0.0.1 web server (tests/tools/web_server.py), the
client started on it as an ordinary user (tests/tools/ordinary_user.py), and the input a person
would give it. Expected values come from the build (tests/tools/build_values.py).

Every test is a script of named cases (checks.run_cases); a failed check ends its case. Everything
a Session starts is stopped by Session.close(), also when a check fails."""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import checks  # noqa: E402
from build_values import HEIGHT, HOME_SITE, HOME_URL, TEXTS, TITLE, USER_AGENT, WIDTH  # noqa: E402,F401,E501  (re-exported to the tests)
from checks import Failure, check, expect, wait_for  # noqa: E402,F401  (re-exported to the tests)
from desktop import Desktop, Window  # noqa: E402,F401  (re-exported to the tests)
from web_server import BLANK_PAGE, WebServer  # noqa: E402


def arguments():
    """The arguments every script of this folder takes: the client, the folder for screenshots,
    what the script needs besides (files), and --only."""
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", help="the zorvik binary under test")
    parser.add_argument("artifacts", help="where screenshots go")
    parser.add_argument("files", nargs="*", help="what the script needs besides")
    checks.only_option(parser)
    return parser.parse_args()


def main(cases):
    """Runs the script's named cases, each a function(args) of arguments()."""
    args = arguments()
    checks.run_cases([(name, lambda case=case: case(args)) for name, case in cases], args.only)


def run_test(main):
    """A script of one case: main(args), args being the script's arguments (as a list)."""
    checks.run_test(main, sys.argv[1:])


class Program:
    def __init__(self, session, process):
        self.session = session
        self.process = process

    def exit_code(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def alive(self):
        return self.process.poll() is None


class Session(Desktop):
    """One private desktop of the given screen size, optionally with openbox, whose http_proxy is
    a web server answering every request with `page`, or from `content` ({path: (type, bytes)})
    over kept-alive HTTP/1.1 connections when it serves a content table (the web-view tests).
    Without `accepting` the server refuses connections until session.proxy.accept()."""

    def __init__(self, binary, screen=(1280, 1024), window_manager=False, artifacts=None,
                 page=BLANK_PAGE, content=None, name="linux", accepting=True):
        self.binary = os.path.abspath(binary)
        self.screen = screen
        self.artifacts = artifacts or os.path.join(os.getcwd(), "screenshots")
        self.proxy = WebServer(content=content, page=page, keep_alive=content is not None,
                               accepting=accepting)
        try:
            super().__init__(screen, window_manager, self.proxy.url, name)
        except BaseException:
            self.proxy.close()
            raise

    def start_program(self, cwd=None, extra_env=None):
        return self.start_program_at(self.binary, cwd, extra_env)

    def start_program_at(self, binary, cwd=None, extra_env=None):
        """Starts the client from another directory than its own, as a user might."""
        return self.start_command([binary], cwd, extra_env)

    def start_command(self, argv, cwd=None, extra_env=None):
        """Starts the client by a command line (argv[0] may be a wrapper that runs it), as the
        desktop's ordinary user, its output going to the log "zorvik"."""
        return Program(self, self.spawn(argv, log="zorvik", cwd=cwd or self.root,
                                        env=self.env(extra_env), as_user=True))

    def main_window(self, program, timeout=10.0):
        """The client's viewable window titled as the build says; fails if the client ends."""
        def find():
            if not program.alive():
                raise Failure(f"the client ended early with {program.process.returncode}")
            for wid in self.search(name=TITLE.replace(".", "\\."), only_visible=False):
                window = Window(self, wid)
                if window.viewable():
                    return window
            return None
        return wait_for(find, "the main window to be shown", timeout)

    def screenshot(self, name):
        """The whole screen as a PNG file in the artifacts folder, and its pixels."""
        path = super().screenshot(os.path.join(self.artifacts, name + ".png"))
        return path, self.pixels()

    # --- input ---

    def drag(self, start, end):
        """Presses the left button at `start`, moves in steps to `end` and releases."""
        self.run("xdotool", "mousemove", str(start[0]), str(start[1]))
        time.sleep(0.15)
        self.run("xdotool", "mousedown", "1")
        time.sleep(0.5)  # the press travels through the client's message queue first
        for step in (1, 2, 3, 4):
            x = start[0] + (end[0] - start[0]) * step // 4
            y = start[1] + (end[1] - start[1]) * step // 4
            self.run("xdotool", "mousemove", str(x), str(y))
            time.sleep(0.1)
        self.run("xdotool", "mouseup", "1")
        time.sleep(0.3)

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.1)
        self.run("xdotool", "click", str(button))

    def key(self, window, *keys):
        self.run("xdotool", "windowfocus", "--sync", window.wid)
        time.sleep(0.1)
        self.run("xdotool", "key", *keys)

    def close(self):
        super().close()
        self.proxy.close()

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        if value is not None:
            log = self.log("zorvik")
            if log:
                print("--- client output ---\n" + log[-3000:], flush=True)
        self.close()
