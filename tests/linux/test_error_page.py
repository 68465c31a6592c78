#!/usr/bin/env python3
"""The program's own page when the home site cannot be reached, and its way back without the
user: the 127.0.0.1 server the client reaches through http_proxy starts out refusing
connections, as a site that is down does.

  network back: the error page shows (its heading band and retry button on screen, its Chinese
      texts read back through the accessibility tree); then the server accepts and a stand-in
      NetworkManager (fake_network_manager.py, on the bus the client takes for its system bus)
      reports the network back; the home page is requested and painted with no user action.
  retry link: the same page; the server accepts, nothing is requested until the retry button is
      clicked (xdotool); then the home page is requested and painted.
  timed retry: the server accepts while the page shows; with no click and no network report the
      home page is requested again about a minute after the page appeared, not sooner.

Usage: test_error_page.py <zorvik binary> <folder for the screenshots>"""

import os
import subprocess
import time

import web_page
from harness import HOME_SITE, TEXTS, Session, check, expect, main, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
# The error page's look (error_page.cpp): the heading band and the retry button.
HEADING_RGB = (0xFD, 0xE8, 0xC8)
RETRY_RGB = (0x1A, 0x73, 0xE8)
# The view's place and size in the window's client area.
VIEW = (2, 3, 405, 532)
TIMED_RETRY_S = 60


def view_points(window):
    x, y, _, _ = window.client_rect()
    return x + VIEW[0], y + VIEW[1]


def find_colour(image, origin, colour):
    """The bounding box (x0, y0, x1, y1) of `colour` inside the view, or None."""
    left, top = origin
    found = [(x, y) for y in range(top, top + VIEW[3], 3) for x in range(left, left + VIEW[2], 3)
             if image.pixel(x, y) == colour]
    if not found:
        return None
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    return min(xs), min(ys), max(xs), max(ys)


def error_page_shown(session, window, name):
    """Waits for the error page on screen; returns the retry button's box."""
    origin = view_points(window)

    def shown():
        image = session.pixels()
        heading = find_colour(image, origin, HEADING_RGB)
        button = find_colour(image, origin, RETRY_RGB)
        return button if heading and button and heading[3] < button[1] else None

    button = expect(shown, "the program's error page (heading band above a retry button)", 20)
    seen = time.monotonic()
    session.screenshot(name)
    return button, seen


def page_painted(session, window, name):
    left, top = view_points(window)
    point = (left + 300, top + 450)
    expect(lambda: session.pixels().pixel(*point) == web_page.PAGE_RGB,
           f"the site's page painted in the view (its colour at {point})", 20)
    session.screenshot(name)


def page_texts(session, program):
    """The texts of the client's accessibility tree (the page's included), read with AT-SPI."""
    done = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "accessible_texts.py"),
                           str(program.process.pid)], env=session.env(), capture_output=True,
                          text=True, timeout=30)
    return done.stdout


def start(session, extra_env=None):
    # The accessibility bridge on, so that the page's texts can be read back.
    program = session.start_program(extra_env=dict(extra_env or {}, NO_AT_BRIDGE="0"))
    window = session.main_window(program, 15)
    button, seen = error_page_shown(session, window, "linux_error_page")
    reason, title, retry = (TEXTS[k] for k in ("LoadErrorRefused", "LoadErrorTitle",
                                               "LoadErrorRetry"))
    texts = wait_for(lambda: (lambda t: t if reason in t else None)(page_texts(session, program)),
                     "the page's texts in the accessibility tree", 20)
    for text in (title, reason, retry, f"http://{HOME_SITE}/"):
        check(text in texts, f"the error page says {text!r}")
    return program, window, button, seen


def network_back(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=web_page.CONTENT,
                 name="error-page", accepting=False) as session:
        manager = session.spawn(["/usr/bin/python3", os.path.join(HERE, "fake_network_manager.py")],
                                stdin=subprocess.PIPE,
                                stdout=open(os.path.join(session.root, "nm.log"), "wb"),
                                stderr=subprocess.STDOUT)
        wait_for(lambda: "ready" in session.log("nm"), "the stand-in NetworkManager")
        # GIO's NetworkManager monitor, on the private bus in place of the system bus.
        monitor = {"GIO_USE_NETWORK_MONITOR": "networkmanager",
                   "DBUS_SYSTEM_BUS_ADDRESS": session.bus_address}
        program, window, _, _ = start(session, monitor)
        session.proxy.accept()
        time.sleep(1)
        check(not session.proxy.requests(), "nothing is requested before the network is back")
        manager.stdin.write(b"online\n")
        manager.stdin.flush()
        reported = time.monotonic()
        home = session.proxy.wait_for(web_page.is_home_request, "the home page requested", 10)
        check(home.time - reported < 5,
              f"requested {home.time - reported:.1f} s after the network came back")
        page_painted(session, window, "linux_error_page_network_back")
        check(program.alive(), "the client is still running")


def retry_link(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=web_page.CONTENT,
                 name="error-page", accepting=False) as session:
        program, window, button, _ = start(session)
        session.proxy.accept()
        time.sleep(1)
        check(not session.proxy.requests(), "nothing is requested before the click")
        clicked = time.monotonic()
        session.click((button[0] + button[2]) // 2, (button[1] + button[3]) // 2)
        home = session.proxy.wait_for(web_page.is_home_request, "the home page requested", 10)
        check(home.time >= clicked, "the request followed the click")
        page_painted(session, window, "linux_error_page_retried")
        check(program.alive(), "the client is still running")


def timed_retry(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=web_page.CONTENT,
                 name="error-page", accepting=False) as session:
        program, window, _, shown = start(session)
        session.proxy.accept()
        home = session.proxy.wait_for(web_page.is_home_request, "the timed reload",
                                      TIMED_RETRY_S + 20)
        after = home.time - shown
        check(TIMED_RETRY_S - 10 <= after <= TIMED_RETRY_S + 10,
              f"the reload came {after:.0f} s after the page showed (about {TIMED_RETRY_S} s)")
        page_painted(session, window, "linux_error_page_timed_retry")
        check(program.alive(), "the client is still running")


if __name__ == "__main__":
    main([("network back", network_back), ("retry link", retry_link),
          ("timed retry", timed_retry)])
