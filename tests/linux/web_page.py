"""The home site's test page of the Linux web-view tests, served by the shared web server
(harness.Session(content=CONTENT)): a document with a stylesheet, a script, an image and a fetch,
a target=_blank link and a window.open() button in known bands, and keys reported back as
requests. The addresses are on the build's home site."""

import struct
import zlib

from harness import HOME_SITE
from web_server import path_of

PAGE_TITLE = "Tamblo jokes of the day"
# The page's background; a screenshot of the window shows this colour where the page is.
PAGE_RGB = (0x2E, 0x8B, 0x57)


def _png(width, height, rgb):
    row = b"\x00" + bytes(rgb) * width
    raw = zlib.compress(row * height)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) +
            chunk(b"IEND", b""))


# Page areas, in page pixels: the target=_blank link fills the top band, the window.open button
# the second band; below them is plain page to click into.
BLANK_LINK_BAND = (0, 90)
OPEN_BUTTON_BAND = (110, 200)

HOME_PAGE = f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{PAGE_TITLE}</title>
<link rel="stylesheet" href="/style.css"><script src="/app.js"></script></head>
<body>
<a id="blank" target="_blank" href="http://{HOME_SITE}/new-tab">open in a new window</a>
<button id="open" onclick="window.open('http://{HOME_SITE}/popup')">window.open</button>
<img src="/picture.png" width="64" height="64" alt="">
<p id="state">loading</p>
</body></html>
"""

STYLE = f"""
body {{ margin: 0; background: rgb{PAGE_RGB}; font: 16px sans-serif; }}
#blank {{ position: absolute; left: 0; top: {BLANK_LINK_BAND[0]}px; width: 100%;
  height: {BLANK_LINK_BAND[1] - BLANK_LINK_BAND[0]}px; background: #ffd700; display: block; }}
#open {{ position: absolute; left: 0; top: {OPEN_BUTTON_BAND[0]}px; width: 100%;
  height: {OPEN_BUTTON_BAND[1] - OPEN_BUTTON_BAND[0]}px; }}
img {{ position: absolute; left: 10px; top: 220px; }}
#state {{ position: absolute; left: 10px; top: 300px; color: white; }}
"""

# alert() first: were a dialog shown, the script would wait on it and /after-alert never come.
# Keys that reach the page are reported as requests for /key?k=<key>.
SCRIPT = """
document.addEventListener('keydown', function (event) {
  fetch('/key?k=' + encodeURIComponent(event.key));
});
window.addEventListener('load', function () {
  alert('a dialog nobody should see');
  fetch('/after-alert').then(function (r) { return r.text(); }).then(function (t) {
    document.getElementById('state').textContent = t;
  });
});
"""

CONTENT = {
    "/": ("text/html; charset=utf-8", HOME_PAGE.encode()),
    "/style.css": ("text/css", STYLE.encode()),
    "/app.js": ("application/javascript", SCRIPT.encode()),
    "/picture.png": ("image/png", _png(64, 64, (200, 30, 30))),
    "/after-alert": ("text/plain", b"script ran past alert()"),
    "/new-tab": ("text/html", b"<title>new tab</title>should open outside"),
    "/popup": ("text/html", b"<title>popup</title>should open outside"),
}


def is_home_request(request):
    return request.method == "GET" and request.host == HOME_SITE and request.target in (
        f"http://{HOME_SITE}/", f"http://{HOME_SITE}:80/", "/")


def requested(path):
    """A predicate for web_server.WebServer.wait_for: a request for `path` (query left out)."""
    return lambda request: path_of(request.target) == path
