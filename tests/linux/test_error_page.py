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
  tls failure: a link on the site to a 127.0.0.1 https server whose certificate nobody trusts
      (made for the test) gives the page with the TLS wording; no handshake is ever let through,
      no request reaches that server, and nothing is tried again once the page shows. WebKit may
      open two connections for the one click: its network process preconnects to a navigation's
      address while the navigation is being decided, and when that preconnection has already
      failed the load opens its own (seen as soup_session_preconnect_async, then
      soup_session_send_async, in the network process). Both are refused alike.

Usage: test_error_page.py <zorvik binary> <folder for the screenshots>"""

import os
import socket
import ssl
import subprocess
import threading
import time

import web_page
from harness import HOME_SITE, TEXTS, Failure, Session, check, expect, main, wait_for
from web_server import path_of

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
    """The texts of the client's accessibility tree (the page's included), read with AT-SPI as
    the client's user: only that user may use the accessibility bus its session started."""
    done = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "accessible_texts.py"),
                           str(program.process.pid)], env=session.env(), capture_output=True,
                          text=True, timeout=30, **session.user.popen_options())
    return done.stdout


def error_page_texts(session, program, reason):
    return wait_for(lambda: (lambda t: t if reason in t else None)(page_texts(session, program)),
                    "the page's texts in the accessibility tree", 20)


def start(session, extra_env=None):
    # The accessibility bridge on, so that the page's texts can be read back.
    program = session.start_program(extra_env=dict(extra_env or {}, NO_AT_BRIDGE="0"))
    window = session.main_window(program, 15)
    button, seen = error_page_shown(session, window, "linux_error_page")
    reason, title, retry = (TEXTS[k] for k in ("LoadErrorRefused", "LoadErrorTitle",
                                               "LoadErrorRetry"))
    texts = error_page_texts(session, program, reason)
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


class UntrustedTlsServer:
    """A 127.0.0.1 https server with a certificate made for the test, which no client trusts. It
    records each connection's time, and counts the handshakes that succeeded and the request
    bytes that arrived: a client that refuses the certificate leaves both at zero."""

    def __init__(self, folder):
        key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                        "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"],
                       check=True, capture_output=True)
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(cert, key)
        self.socket = socket.create_server(("127.0.0.1", 0))
        self.port = self.socket.getsockname()[1]
        self.connections = []  # monotonic times
        self.let_through = 0
        self.request_bytes = 0
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return
            self.connections.append(time.monotonic())
            connection.settimeout(10)
            try:
                with self.context.wrap_socket(connection, server_side=True) as tls:
                    self.let_through += 1
                    self.request_bytes += len(tls.recv(4096))
            except (OSError, ssl.SSLError):
                pass  # the client refused the certificate

    def tried_since(self, moment):
        return sum(1 for t in self.connections if t >= moment)

    def close(self):
        self.socket.close()


# The site's page for the TLS case: one link, a band of its own colour, to the https server.
LINK_RGB = (0x8B, 0x00, 0x8B)


def tls_site(address):
    # The page says when it is loaded and painted, so that the click lands on a link that can take
    # it: a colour on screen alone may come from a paint before the page can be hit.
    page = f"""<!DOCTYPE html><html><body style="margin:0">
<a href="{address}" style="display:block;height:300px;background:rgb{LINK_RGB}">secure</a>
<script>addEventListener('load', function () {{
  requestAnimationFrame(function () {{
    requestAnimationFrame(function () {{ fetch('/ready'); }});
  }});
}});</script>
</body></html>"""
    return {"/": ("text/html; charset=utf-8", page.encode())}


def tls_failure(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, name="error-page",
                 content={}) as session:
        server = UntrustedTlsServer(session.root)
        try:
            address = f"https://127.0.0.1:{server.port}/secure"
            session.proxy.content = tls_site(address)
            # The https server is reached directly, as a site's own https server would be.
            program = session.start_program(extra_env={"NO_AT_BRIDGE": "0",
                                                       "no_proxy": "127.0.0.1"})
            window = session.main_window(program, 15)
            left, top = view_points(window)
            session.proxy.wait_for(lambda r: path_of(r.target) == "/ready",
                                   "the site's page to say it is ready", 20)
            expect(lambda: session.pixels().pixel(left + 200, top + 100) == LINK_RGB,
                   "the site's page with the https link", 20)
            clicked = time.monotonic()
            session.run("xdotool", "mousemove", "--sync", str(left + 200), str(top + 100),
                        "click", "1")
            try:
                error_page_shown(session, window, "linux_error_page_tls")
            except Failure as failure:
                raise Failure(f"{failure}; {server.tried_since(clicked)} connection(s) to the "
                              "https server since the click") from None
            shown = time.monotonic()
            texts = error_page_texts(session, program, TEXTS["LoadErrorTls"])
            for text in (TEXTS["LoadErrorTitle"], TEXTS["LoadErrorTls"], address):
                check(text in texts, f"the error page says {text!r}")
            check(TEXTS["LoadErrorRefused"] not in texts, "and not another reason")
            tried = server.tried_since(clicked)
            check(tried >= 1, f"the client tried the https server ({tried} connection(s))")
            time.sleep(2)
            check(server.let_through == 0 and server.request_bytes == 0,
                  f"no handshake was let through ({server.let_through}) and no request reached "
                  f"the server ({server.request_bytes} bytes)")
            check(server.tried_since(shown) == 0,
                  f"nothing was tried after the page showed ({server.tried_since(shown)})")
            check(program.alive(), "the client is still running")
        finally:
            server.close()


if __name__ == "__main__":
    main([("network back", network_back), ("retry link", retry_link),
          ("timed retry", timed_retry), ("tls failure", tls_failure)])
