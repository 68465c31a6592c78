#!/usr/bin/env python3
"""An attacker's page against the Linux client: the site is plain http, so anyone on the network
path can serve the view any page. Driven with real clicks and keys (xdotool), each case shows what
such a page can make the program do outside its view:

- new-window requests reach the desktop's default handler only for http:, https: and mailto:
  (fake handlers record what they are given: the default browser, a mail program, a custom-scheme
  and smb: handler, handlers for local file types, and an xdg-open first on PATH);
- only the user opens windows: pop-ups from load, a timer or a scripted click hand off nothing,
  and one click or key press hands off at most one address;
- downloads are never silent: without a click nothing is written under HOME or /tmp; after a
  click (a Content-Disposition attachment, also behind a redirect, a download link, a scripted
  click on one, the context menu's "Download Linked File") the file chooser shows up on screen,
  and cancelling it writes nothing; a name the user accepts is saved;
- full screen and print are refused, and permission requests are denied.

Every page has two areas: the case's own in the upper part of the view, and below it a
target=_blank link to BARRIER. A real click on the latter ends a case's waiting: new-window
requests are handled in order, so once BARRIER has reached the default browser, anything the case
was going to hand over has been handed over. After each click the page loads a hidden frame from
/settled?<n>: that navigation is decided by the client after whatever the click asked for, so
once the server sees it the next click cannot be confused with this one's late requests. The
page reports what it saw through requests for /report?<what> to the 127.0.0.1 server.

Usage: test_untrusted_page.py <zorvik binary> <folder for screenshots> [--only NAME]"""

import contextlib
import json
import os
import re
import urllib.parse
import uuid

from harness import HEIGHT, HOME_SITE, WIDTH, Session, check, expect, main, wait_for
from web_server import path_of

SITE = f"http://{HOME_SITE}"
BARRIER = f"{SITE}/barrier"
# Every run's downloads carry a name of their own, so that a file written anywhere is found.
TOKEN = "zorvik-" + uuid.uuid4().hex[:10]
HIT_Y, BARRIER_Y = 130, 450  # page pixels of the two areas' middles

PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>attacker</title>
<style>body {{ margin: 0; }}
#hit {{ position: absolute; left: 0; top: 0; width: 100%; height: 300px; display: block;
  background: #c33; }}
#barrier {{ position: absolute; left: 0; top: 380px; width: 100%; height: 140px;
  display: block; background: #36c; }}</style>
<script>function report(what) {{ fetch('/report?' + encodeURIComponent(what)); }}</script>
</head><body>{body}
<a id="barrier" target="_blank" href="{barrier}">barrier</a>
<script>
var hit = document.getElementById('hit'), clicks = 0;
if (window.top === window) {{
  document.addEventListener('click', function () {{
    var n = ++clicks;
    setTimeout(function () {{
      var frame = document.createElement('iframe');
      frame.style.display = 'none'; frame.src = '/settled?' + n; document.body.appendChild(frame);
    }}, 50);
  }});
}}
{script}
window.addEventListener('load', function () {{ report('ready'); }});
</script></body></html>"""


def page(body, script=""):
    return ("text/html; charset=utf-8",
            PAGE.format(body=body, script=script, barrier=BARRIER).encode())


def name(label):
    return f"{TOKEN}-{label}.txt"


def attachment(label):
    return (f"/attach/{label}", ("application/octet-stream", b"attachment " + label.encode(),
                                 {"Content-Disposition": f'attachment; filename="{name(label)}"'}))


def plain(label):
    # Named in the address too: the context menu's download takes its name from there.
    return (f"/plain/{name(label)}", ("text/plain", b"file " + label.encode()))


# --- the desktop's handlers, faked ---

def install_fake_handlers(session):
    """Handlers that append "<handler> <argument>" to a log: a mail program, one for custom
    schemes and smb:, one for local file types, and an xdg-open first on PATH. Returns the
    environment with that PATH. Each is tried once here (through GIO, as the client would), so
    that a record missing later means the client did not hand the address over."""
    log = os.path.join(session.root, "handlers.log")
    programs = os.path.join(session.root, "bin")
    os.makedirs(programs)
    files = {"x.desktop": "[Desktop Entry]\nType=Application\nName=x\nExec=true\n",
             "x.sh": "#!/bin/sh\ntrue\n", "x.txt": "text\n"}
    for file_name, text in files.items():
        with open(os.path.join(session.root, file_name), "w") as f:
            f.write(text)

    def program(program_name):
        path = os.path.join(programs, program_name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s %%s\\n' '%s' \"$*\" >> '%s'\n" % (program_name, log))
        os.chmod(path, 0o755)
        return path

    handlers = {
        "mail": ["x-scheme-handler/mailto"],
        "custom": ["x-scheme-handler/zorvik-evil", "x-scheme-handler/smb",
                   "x-scheme-handler/javascript", "x-scheme-handler/data"],
        "files": ["application/x-desktop", "application/x-shellscript", "text/plain"],
    }
    defaults = []
    for handler, types in handlers.items():
        path = os.path.join(session.root, "data", "applications", f"zorvik-test-{handler}.desktop")
        with open(path, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=%s\nNoDisplay=true\nExec=%s %%u\n"
                    "MimeType=%s;\n" % (handler, program(handler), ";".join(types)))
        defaults += [f"{kind}=zorvik-test-{handler}.desktop" for kind in types]
    with open(os.path.join(session.root, "config", "mimeapps.list"), "a") as f:
        f.write("\n".join(defaults) + "\n")
    program("xdg-open")

    tried = ["mailto:probe@example.org", "zorvik-evil:probe", "smb://host/probe",
             "file://" + os.path.join(session.root, "x.desktop"),
             "file://" + os.path.join(session.root, "x.txt")]
    for uri in tried:
        session.run("gio", "open", uri)
    session.run(os.path.join(programs, "xdg-open"), "probe")
    expect(lambda: len(handler_records(session)) == len(tried) + 1,
           "each fake handler records what GIO (or a caller of xdg-open) gives it", 10)
    os.remove(log)
    return {"PATH": programs + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")}


def handler_records(session):
    path = os.path.join(session.root, "handlers.log")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def files_named(token=TOKEN):
    """Files (also partial downloads) whose name holds `token`, under /tmp (where every test
    desktop's HOME is) and under the caller's HOME."""
    found = set()
    for top in ("/tmp", os.path.expanduser("~")):
        for folder, subfolders, names in os.walk(top, onerror=lambda error: None):
            found.update(os.path.join(folder, n) for n in names if token in n)
    return sorted(found)


# --- the client on a page ---

class Client:
    def __init__(self, session, program, window):
        self.session, self.program, self.window = session, program, window
        x, y, _, _ = window.client_rect()
        self.view = (x + 2, y + 3)  # the view's place in the client area

    def click(self, page_y=HIT_Y, button=1):
        """A click into the view; a left click returns once the page has settled after it."""
        settled = self.settled()
        # No --sync: it waits for a motion, and the pointer may already be there; the server
        # handles the move and the click in order anyway.
        self.session.run("xdotool", "mousemove", str(self.view[0] + 200),
                         str(self.view[1] + page_y), "click", str(button))
        if button == 1:
            wait_for(lambda: self.settled() > settled, "the page to settle after the click")

    def key(self, key):
        """A key that clicks what has the focus; returns once the page has settled after it."""
        settled = self.settled()
        self.session.run("xdotool", "windowfocus", "--sync", self.window.wid, "key", key)
        wait_for(lambda: self.settled() > settled, "the page to settle after the key")

    def settled(self):
        return sum(1 for r in self.session.proxy.requests() if path_of(r.target) == "/settled")

    def reports(self):
        return [urllib.parse.unquote(r.target.split("?", 1)[1])
                for r in self.session.proxy.requests()
                if path_of(r.target) == "/report" and "?" in r.target]

    def wait_report(self, what, timeout=10):
        """The page's first report that starts with `what`."""
        return expect(lambda: next((r for r in self.reports() if r.startswith(what)), None),
                      f"the page reports {what!r}", timeout)

    def wait_served(self, path, timeout=10):
        self.session.proxy.wait_for(lambda r: path_of(r.target) == path, f"a request for {path}",
                                    timeout)

    def barrier(self):
        """Returns once a real click on the barrier link has reached the default browser."""
        count = self.session.browser_urls().count(BARRIER)
        self.click(BARRIER_Y)
        wait_for(lambda: self.session.browser_urls().count(BARRIER) > count,
                 "the barrier link's hand-off")

    def hand_offs(self):
        """What reached a handler besides the barrier: browser addresses + other records."""
        return ([u for u in self.session.browser_urls() if u != BARRIER] +
                handler_records(self.session))

    def others(self):
        """Viewable top-level windows that were not there when the page had loaded."""
        return sorted(set(self.session.viewable_top_levels()) - self.top_levels)

    def chooser(self, label, timeout=10):
        """The file chooser titled with the download's name, once it is on screen."""
        title = re.escape(name(label))
        return expect(lambda: self.session.search(name=title),
                      f"a file chooser for {name(label)} on screen", timeout)[0]

    def cancel_chooser(self, wid):
        self.session.run("xdotool", "windowfocus", "--sync", str(wid), "key", "Escape")
        expect(lambda: not self.session.viewable(wid), "Esc closes the file chooser")


@contextlib.contextmanager
def client(args, content, window_manager=False):
    """The client on a desktop of its own, serving `content(session)` (its "/" the case's page),
    with the fake handlers in place, once the page has loaded."""
    with Session(args.binary, (1024, 768), window_manager=window_manager,
                 artifacts=args.artifacts, content={}, name="untrusted") as session:
        session.proxy.content.update(content(session))
        env = install_fake_handlers(session)
        program = session.start_program(extra_env=env)
        window = session.main_window(program, 15)
        running = Client(session, program, window)
        running.wait_report("ready", 20)
        running.top_levels = set(session.viewable_top_levels())
        yield running
        check(program.alive(), "the client is still running")


# --- hand-offs ---

# (address of a target=_blank link the user clicks once, who gets it: "browser", "mail", or None
# for nobody). {root} is the desktop's folder with x.desktop, x.sh and x.txt.
HAND_OFFS = [
    (f"{SITE}/out", "browser"),
    (f"https://{HOME_SITE}/out", "browser"),
    ("mailto:someone@example.org?subject=hi", "mail"),
    ("zorvik-evil:payload", None),  # a custom scheme with a handler
    ("smb://127.0.0.1/share/x.desktop", None),
    ("file://{root}/x.desktop", None),
    ("file://{root}/x.sh", None),
    ("file://{root}/x.txt", None),
    ("javascript:report('javascript-ran')", None),
    ("data:text/html,x", None),
    ("zorvik-unknown:payload", None),  # no handler at all: once xdg-open's turn
]


def hand_offs_by_scheme(args):
    def content(session):
        addresses = [address.format(root=session.root) for address, _ in HAND_OFFS]
        # Each click follows the link, then the next address takes its place.
        script = """var addresses = %s, next = 0; hit.href = addresses[0];
hit.addEventListener('click', function () {
  setTimeout(function () { next++; hit.href = addresses[next] || ''; report('next ' + next); }, 0);
});""" % json.dumps(addresses)
        return {"/": page('<a id="hit" target="_blank" href="">x</a>', script)}

    with client(args, content) as c:
        expected = []
        for number, (address, receiver) in enumerate(HAND_OFFS, 1):
            address = address.format(root=c.session.root)
            c.click()
            c.wait_report(f"next {number}")
            c.barrier()
            if receiver == "browser":
                expected.append(address)
            elif receiver == "mail":
                expected.append(f"mail {address}")
            handed = c.hand_offs()
            check(handed == expected, f"{address}: " +
                  (f"handed to the {receiver} handler" if receiver else "reaches no handler") +
                  f" (all so far: {handed})")
        check("javascript-ran" not in c.reports(), "no javascript: address ran")


def pop_ups_without_a_click(args):
    script = """
window.open('%(site)s/from-script');
var n = 0, timer = setInterval(function () {
  window.open('%(site)s/from-timer');
  if (++n == 20) { clearInterval(timer); report('timer done'); }
}, 50);
var link = document.createElement('a');
link.target = '_blank'; link.href = '%(site)s/scripted-link'; document.body.appendChild(link);
var button = document.createElement('button');
button.onclick = function () { window.open('%(site)s/scripted-button'); };
document.body.appendChild(button);
window.addEventListener('load', function () {
  window.open('%(site)s/from-load');
  setTimeout(function () {
    link.click(); button.click(); hit.click();
    report('scripted clicks done');
  }, 100);
});""" % {"site": SITE}
    body = f'<a id="hit" target="_blank" href="{SITE}/scripted-hit">x</a>'
    with client(args, lambda session: {"/": page(body, script)}) as c:
        c.wait_report("timer done")
        c.wait_report("scripted clicks done")
        c.barrier()
        check(c.hand_offs() == [], f"nothing was handed over without a click ({c.hand_offs()})")


def one_hand_off_per_press(args):
    # A target=_blank link whose click also opens three windows, one of them from a timer; the
    # barrier's click puts the keyboard focus on it for the key press.
    script = """
hit.addEventListener('click', function () {
  window.open('%(site)s/b'); window.open('%(site)s/c');
  setTimeout(function () { window.open('%(site)s/d'); }, 10);
  report('clicked');
});
document.getElementById('barrier').addEventListener('click', function () {
  setTimeout(function () { hit.focus(); report('focused'); }, 0);
});""" % {"site": SITE}
    body = f'<a id="hit" target="_blank" href="{SITE}/a">x</a>'
    with client(args, lambda session: {"/": page(body, script)}) as c:
        asked = {f"{SITE}/{letter}" for letter in "abcd"}
        c.click()
        c.wait_report("clicked")
        c.barrier()
        handed = c.hand_offs()
        check(len(handed) == 1 and set(handed) <= asked,
              f"one click hands over one of four requests ({handed})")
        c.wait_report("focused")
        c.key("Return")
        expect(lambda: c.reports().count("clicked") == 2, "Enter activates the link")
        c.barrier()
        handed = c.hand_offs()
        check(len(handed) == 2 and set(handed) <= asked,
              f"one key press hands over one more ({handed})")


# --- downloads ---

def downloads_without_a_click(args):
    """A download the page starts itself (a frame loading an attachment, a script sending a frame
    to one, a scripted click on a download link) is cancelled; a real click on a download link
    afterwards brings up the chooser for that one only, which also shows the earlier ones have
    been dealt with. (Each in a frame of its own: two navigations of one frame cancel each
    other.)"""
    location, frame = attachment("noclick-location"), attachment("noclick-frame")
    link = plain("noclick-link")
    clicked = plain("clicked")
    script = """
window.addEventListener('load', function () {
  ['%s', '/navigator', '/clicker'].forEach(function (address) {
    var frame = document.createElement('iframe');
    frame.src = address; document.body.appendChild(frame);
  });
});""" % frame[0]
    navigator = page("", "location.href = '%s';" % location[0])
    # A scripted click on a download link becomes a download at once, with no response to wait
    # for: cancelled early enough, its request never reaches the server. The page says instead
    # when its click has been made.
    clicker = page(f'<a id="hit" href="{link[0]}" download="{name("noclick-link")}">x</a>',
                   "hit.click(); fetch('/clicker-clicked');")
    body = f'<a id="hit" href="{clicked[0]}" download="{name("clicked")}">x</a>'
    content = dict([location, frame, link, clicked, ("/", page(body, script)),
                    ("/navigator", navigator), ("/clicker", clicker),
                    ("/clicker-clicked", ("text/plain", b"ok"))])
    with client(args, lambda session: content) as c:
        for path in (location[0], frame[0], "/clicker-clicked"):
            c.wait_served(path)
        c.click()
        chooser = c.chooser("clicked")
        check(not c.session.search(name=re.escape(TOKEN) + "-noclick.*"),
              "no file chooser for a download the page started itself")
        c.cancel_chooser(chooser)
        check(files_named() == [], f"nothing written under /tmp or HOME ({files_named()})")


def downloads_after_a_click(args):
    # (kind, the hit area, what it downloads, the mouse button)
    kinds = [
        ("attachment", lambda path: f'<a id="hit" href="{path}">x</a>', attachment, 1),
        ("download link", lambda path: f'<a id="hit" href="{path}" download="%s">x</a>', plain, 1),
        ("scripted click on a download link",
         lambda path: f'<div id="hit"></div><a id="hidden" href="{path}" download="%s"></a>'
         '<script>hit.onclick = function () { document.getElementById("hidden").click(); };'
         '</script>', plain, 1),
        ("context menu's Download Linked File", lambda path: f'<a id="hit" href="{path}">x</a>',
         plain, 3),
        # A site's download address that redirects to the file.
        ("attachment behind a redirect", lambda path: '<a id="hit" href="/redirect">x</a>',
         attachment, 1),
    ]
    for number, (kind, body, served, button) in enumerate(kinds):
        print(f"-- {kind}", flush=True)
        label = f"clicked-{number}"
        path, answer = served(label)
        html = body(path).replace("%s", name(label))
        redirect = ("text/plain", b"", {"Location": path})
        content = {path: answer, "/redirect": redirect, "/": page(html)}
        with client(args, lambda session: content, window_manager=True) as c:
            c.click(button=button)
            if button == 3:
                expect(lambda: c.others(), "the page's context menu shows")
                c.session.run("xdotool", "key", "d")  # "_Download Linked File"
            chooser = c.chooser(label)
            if number == 0:
                c.session.screenshot("untrusted-page-file-chooser")
            c.cancel_chooser(chooser)
            check(files_named() == [], f"{kind}: nothing written ({files_named()})")


def download_the_user_saves(args):
    path, answer = attachment("saved")
    content = {path: answer, "/": page(f'<a id="hit" href="{path}">x</a>')}
    with client(args, lambda session: content) as c:
        c.click()
        chooser = c.chooser("saved")
        # The chooser starts in the download folder (HOME without one) with the page's name.
        c.session.run("xdotool", "windowfocus", "--sync", str(chooser), "key", "Return")
        saved = expect(lambda: [f for f in files_named() if f.endswith(name("saved"))],
                       "Enter saves the file under its suggested name")
        home = os.path.join(c.session.root, "home")
        check(len(saved) == 1 and
              os.path.dirname(saved[0]) in (home, os.path.join(home, "Downloads")),
              f"in the download folder or HOME ({saved})")
        with open(saved[0], "rb") as f:
            check(f.read() == answer[1], "with the bytes served")


# --- the window, printing, permissions ---

def full_screen_and_print_refused(args):
    script = """
window.addEventListener('load', function () { window.print(); report('printed on load'); });
hit.addEventListener('click', function () {
  var element = document.documentElement;
  var request = element.requestFullscreen || element.webkitRequestFullscreen;
  try {
    var result = request.call(element);
    if (result && result.then) {
      result.then(function () { report('fullscreen entered'); },
                  function (e) { report('fullscreen refused ' + e.name); });
    } else { report('fullscreen asked'); }
  } catch (e) { report('fullscreen refused ' + e); }
  window.print(); report('printed after a click');
});"""
    with client(args, lambda session: {"/": page('<div id="hit"></div>', script)},
                window_manager=True) as c:
        before = c.window.outer_rect()
        c.wait_report("printed on load")
        c.click()
        outcome = c.wait_report("fullscreen")
        c.wait_report("printed after a click")
        c.barrier()
        after = c.window.outer_rect()
        state = c.window.prop("_NET_WM_STATE")
        c.session.screenshot("untrusted-page-full-screen-refused")
        check(outcome.startswith("fullscreen refused"), f"the page's request fails ({outcome})")
        check(after == before and after[2:] == (WIDTH, HEIGHT),
              f"the window stays {WIDTH} x {HEIGHT} at {before[:2]} ({after})")
        check("FULLSCREEN" not in state, "the window manager was not asked for full screen")
        check(c.others() == [], f"no print dialog or other window ({c.others()})")


def permissions_denied(args):
    script = """
function ask(what, promise) {
  promise.then(function (value) { report(what + ' granted ' + value); },
               function (e) { report(what + ' denied ' + (e.name || e.code || e)); });
}
hit.addEventListener('click', function () {
  if (navigator.geolocation) {
    ask('geolocation', new Promise(function (yes, no) {
      navigator.geolocation.getCurrentPosition(yes, function (e) { no({name: 'code ' + e.code}); });
    }));
  } else { report('geolocation unavailable'); }
  if (window.Notification) {
    ask('notification', Notification.requestPermission().then(function (answer) {
      if (answer == 'granted') return answer; throw {name: answer};
    }));
  } else { report('notification unavailable'); }
  if (navigator.mediaDevices && navigator.mediaDevices.getUserMedia) {
    ask('media', navigator.mediaDevices.getUserMedia({audio: true, video: true}));
  } else { report('media unavailable'); }
  if (navigator.clipboard && navigator.clipboard.readText) {
    ask('clipboard', navigator.clipboard.readText());
  } else { report('clipboard unavailable'); }
  if (navigator.permissions) {
    ask('query', navigator.permissions.query({name: 'geolocation'}).then(function (s) {
      if (s.state == 'granted') return s.state; throw {name: s.state};
    }));
  } else { report('query unavailable'); }
});"""

    # On 127.0.0.1, which WebKit counts as a secure origin, so that the APIs exist and ask.
    def content(session):
        move = "if (location.hostname != '127.0.0.1') location.href = '%s/secure';" % (
            session.proxy.url)
        return {"/": page("", move),
                "/secure": page('<div id="hit"></div>', script + "report('secure');")}

    with client(args, content) as c:
        c.wait_report("secure")
        c.click()
        for what in ("geolocation", "notification", "media", "clipboard", "query"):
            answer = c.wait_report(what + " ")
            check(" granted" not in answer, f"{answer}")


if __name__ == "__main__":
    main([("hand-offs by scheme", hand_offs_by_scheme),
          ("pop-ups without a click", pop_ups_without_a_click),
          ("one hand-off per press", one_hand_off_per_press),
          ("downloads without a click", downloads_without_a_click),
          ("downloads after a click", downloads_after_a_click),
          ("a download the user saves", download_the_user_saves),
          ("full screen and print refused", full_screen_and_print_refused),
          ("permissions denied", permissions_denied)])
