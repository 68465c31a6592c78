"""Shared pieces of the web-view Wine tests: the 127.0.0.1 web server that stands in for the web
(tests/tools/web_server.py; the program reaches it through http_proxy), the expected user agent,
and the helper probe. Built on the harness of this folder (winetest.py): its main() runs the
cases, with web_probe.exe as the probe. Expected values (home site, user agent) are the
program's own, generated from its sources by the build."""
import subprocess

import winetest
from build_values import HOME_SITE, USER_AGENT  # noqa: F401  (HOME_SITE re-exported to the tests)
from web_server import WebServer

MOBILE_USER_AGENT = USER_AGENT.encode("ascii")
PAGE = b"<html><head><title>page</title></head><body>page</body></html>"


def web_server():
    """The server for one case: every request gets a small page, and is recorded."""
    return WebServer(page=PAGE)


def probe_values(program, *args):
    """Runs the web-view probe (web_probe.exe, given to the harness as its probe) beside the
    program; returns (exit code, {key: value})."""
    try:
        code, out = program.probe(*args)
    except subprocess.TimeoutExpired:
        raise winetest.Failure("the probe (%s) did not answer" % " ".join(args))
    values = {}
    for line in out.splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key.strip()] = value
    return code, values


TITLE = winetest.TITLE


def close_with_escape(display):
    """Presses Esc in the main window, the way a user ends the program."""
    windows = winetest.wait_for(lambda: display.search(name=TITLE), "the main window")
    # The caller checks the exit code.
    display.send_keys(windows[0], "Escape")
