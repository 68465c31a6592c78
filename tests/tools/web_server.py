"""The one local web server of the integration tests: an HTTP server on a free 127.0.0.1 port that
the program reaches through http_proxy, so nothing leaves the machine and every request is seen
as sent. It answers from a table of pages by path (404 for the rest), or every request with one
page, and records each request in arrival order."""
import collections
import http.server
import sys
import threading
import time

import checks

BLANK_PAGE = b"<!DOCTYPE html><html><body style='margin:0;background:#fff'></body></html>"

# One request as it arrived: monotonic time, method, request target (absolute for proxy
# requests), Host, User-Agent as the bytes on the wire (None when absent) and the Cookie header
# (None when absent).
Request = collections.namedtuple("Request", "time method target host agent cookie",
                                 defaults=(None,))


def path_of(target):
    """The path of a request target, proxy-style ("http://host/a?b") or not ("/a?b"): "/a"."""
    if "://" in target:
        target = "/" + target.split("://", 1)[1].partition("/")[2]
    return target.split("?", 1)[0]


class _Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def _answer(self):
        agent = self.headers.get("User-Agent")
        # Header values arrive decoded as Latin-1; encoding back gives the wire bytes.
        self.server.web.record(Request(time.monotonic(), self.command, self.path,
                                       self.headers.get("Host"),
                                       agent.encode("latin-1") if agent is not None else None,
                                       self.headers.get("Cookie")))
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        status, kind, body, headers = self.server.web.answer(path_of(self.path), self.path)
        self.send_response(status)
        self.send_header("Content-Type", kind)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        # Without it a browser's cache skips repeated requests; an answer of the table may ask
        # to be cached instead.
        if not any(name.lower() == "cache-control" for name, _ in headers):
            self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    do_GET = do_POST = do_HEAD = _answer


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hangs up mid-answer (a cancelled download) or drops a kept-alive
        # connection (on ending, or on leaving a page) is no fault of the server's; anything else
        # is still printed.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class WebServer:
    """content: {path: (content type, bytes[, headers])}, answered by path, 404 for other paths;
    headers are a {name: value} dict or a list of (name, value) pairs (for a name sent twice, such
    as Set-Cookie), and an answer whose headers hold a Location is a 302. Every answer is sent
    with `Cache-Control: no-store` unless its headers name a Cache-Control of their own. A value
    may also be a function of the request target returning such a tuple, for answers that change
    while a test runs. Without content every request gets `page` (text/html). The table may be
    changed while the server runs. Runs from construction to close().

    keep_alive answers in HTTP/1.1 and keeps connections open, as a real site does, for the web
    view's page tests; otherwise HTTP/1.0, one connection a request. The Wine tests need the
    latter: with a kept-alive connection open, the i686 release under Wine and qemu-i386 ends
    with SIGSEGV instead of 0 after Esc (4 of 4 runs), which the x86_64 build does not.

    Without `accepting` the port is taken (bound) but not listened on, so every connection to it
    is refused, as by a site that is down, until accept() is called."""

    def __init__(self, content=None, page=BLANK_PAGE, keep_alive=False, accepting=True):
        self.content = content
        self.page = page.encode() if isinstance(page, str) else page
        self._requests = []
        self._lock = threading.Lock()
        handler = type("Handler", (_Handler,),
                       {"protocol_version": "HTTP/1.1" if keep_alive else "HTTP/1.0"})
        self._server = _Server(("127.0.0.1", 0), handler, bind_and_activate=False)
        self._server.web = self
        try:
            self._server.server_bind()
        except BaseException:
            self._server.server_close()
            raise
        self.port = self._server.server_address[1]
        self.url = "http://127.0.0.1:%d" % self.port
        self._serving = False
        if accepting:
            self.accept()

    def accept(self):
        """Starts listening and answering (once)."""
        if self._serving:
            return
        self._server.server_activate()
        self._serving = True
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def answer(self, path, target=None):
        if self.content is None:
            return 200, "text/html", self.page, ()
        if path in self.content:
            value = self.content[path]
            kind, body, *extra = value(target or path) if callable(value) else value
            headers = extra[0] if extra else []
            if isinstance(headers, dict):
                headers = list(headers.items())
            status = 302 if any(name == "Location" for name, _ in headers) else 200
            return status, kind, body, headers
        return 404, "text/plain", b"not here", ()

    def record(self, request):
        with self._lock:
            self._requests.append(request)

    def requests(self):
        """The requests so far, in arrival order."""
        with self._lock:
            return list(self._requests)

    def wait_for(self, predicate, what, timeout=10.0):
        """The first request that satisfies predicate; raises Failure after timeout."""
        return checks.wait_for(
            lambda: next((r for r in self.requests() if predicate(r)), None), what, timeout)

    def close(self):
        if self._serving:
            self._server.shutdown()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
