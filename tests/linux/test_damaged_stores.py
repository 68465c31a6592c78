#!/usr/bin/env python3
"""The site's stored state when a store in the program's folders is damaged or unreadable, and
when the program is killed while writing it; the client runs as an ordinary user. One table: each
row makes the stores with one ordinary run, takes something away, then runs the client (twice
where the next start matters). Every run starts, shows and paints the site, lets the page's script
finish and ends with 0 on Esc (but the one killed on purpose).
- the cookie database damaged (a valid SQLite header followed by random bytes; the real database
  truncated to half; an empty file): the damaged bytes are still in the folder under the set-aside
  name cookies.sqlite.damaged-YYYYMMDD-HHMMSS, standard error has the one notice naming both,
  and the cookie the site sets in that run is sent by the next start;
- the cookie database unreadable (mode 000; another owner's, private to it): one notice naming it,
  the file unchanged and nothing set aside;
- killed while writing: a page sets cookies every 5 ms and every process of the client is killed
  with SIGKILL 3 s later; the database passes SQLite's integrity check, holds every cookie the
  network process had sent with a request before the kill, and the next start sends them;
- the engine's other stores, one damaged case each, checked for what the engine was seen to do:
  an IndexedDB database and the HTTPS-rule database are set aside as the cookies are (left
  where they are, every open of the page's database fails, and no rule is kept, at every start);
  local storage WebKit replaces by itself with an empty one that works again at once; a damaged
  HTTP cache record WebKit fetches again and replaces. Neither of the last two gives a notice.

Usage: test_damaged_stores.py <zorvik binary> <folder for screenshots>"""

import contextlib
import glob
import os
import re
import shutil
import signal
import sqlite3
import tempfile
import time
import urllib.parse

from harness import HEIGHT, HOME_SITE, WIDTH, Session, check, expect, main
from web_page import is_home_request
import process_tree  # noqa: I100  (found through the path harness sets)

COLOUR = (0x2E, 0x8B, 0x57)
# The home page: the server sets login=<n> (n counts the home requests); its script reports what
# local storage and IndexedDB held, stores new values in both, and asks for /stored when done.
# /cached.js may be kept in WebKit's HTTP cache for an hour.
HOME_PAGE = b"""<!DOCTYPE html><html><body style='margin:0;background:rgb(46,139,87)'>
<script src='/cached.js'></script>
<script>
var value = 'v' + Date.now();
function report(what) { return fetch('/report?' + encodeURIComponent(what)); }
report('local=' + localStorage.getItem('kept')).then(function () {
  localStorage.setItem('kept', value);
  report('local-set=' + value);
  var open = indexedDB.open('store', 1);
  open.onupgradeneeded = function () { open.result.createObjectStore('things'); };
  open.onerror = function () { report('idb-error=' + open.error).then(done); };
  open.onsuccess = function () {
    var get = open.result.transaction('things').objectStore('things').get('kept');
    get.onsuccess = function () {
      report('idb=' + get.result);
      var put = open.result.transaction('things', 'readwrite');
      put.objectStore('things').put(value, 'kept');
      put.oncomplete = function () { report('idb-set=' + value).then(done); };
      put.onerror = function () { report('idb-error=' + put.error).then(done); };
    };
  };
});
function done() { fetch('/stored'); }
</script></body></html>"""
# A page that sets a cookie every 5 ms (ten names, each rewritten) and reports every 100 ms.
WRITER_PAGE = b"""<!DOCTYPE html><html><body style='margin:0;background:rgb(46,139,87)'>
<script>
var n = 0;
setInterval(function () {
  n += 1;
  document.cookie = 'tick' + (n % 10) + '=' + n + '; max-age=86400; path=/';
}, 5);
setInterval(function () { fetch('/progress?' + n); }, 100);
fetch('/stored');
</script></body></html>"""
PAGES = {"home": HOME_PAGE, "writer": WRITER_PAGE}


class Site:
    """The 127.0.0.1 site: which page "/" is, and the login value it set last."""

    def __init__(self):
        self.page = "home"
        self.logins = 0
        self.content = {
            "/": self.home,
            "/cached.js": ("text/javascript", b"var cached = 1;",
                           [("Cache-Control", "max-age=3600")]),
            "/report": ("text/plain", b"ok"),
            "/stored": ("text/plain", b"ok"),
            "/progress": ("text/plain", b"ok"),
        }

    def home(self, target):
        self.logins += 1
        return ("text/html", PAGES[self.page],
                [("Set-Cookie", f"login={self.logins}; Max-Age=86400; Path=/")])


def notices(session):
    return [line for line in session.log("zorvik").splitlines() if line.startswith("zorvik: ")]


def data_folder(session):
    return os.path.join(session.root, "data", "zorvik")


def cache_folder(session):
    return os.path.join(session.root, "cache", "zorvik")


class Run:
    """What one run of the client was seen to do: its requests, from its first home request."""

    def __init__(self, requests):
        self.requests = requests
        self.first = requests[0]

    def targets(self, path):
        return [r.target for r in self.requests if urllib.parse.urlsplit(r.target).path == path]

    def reported(self, name):
        """The values the page reported for `name` ("local", "idb"...), in order."""
        values = []
        for target in self.targets("/report"):
            key, _, value = urllib.parse.unquote(target.split("?", 1)[1]).partition("=")
            if key == name:
                values.append(value)
        return values


def run_once(session, label, ending=None, before_end=None):
    """One run of the client until its page's script has finished (and before_end() has
    returned), then Esc (or `ending`, called with the program). Returns the Run."""
    started = time.monotonic()
    program = session.start_program()
    window = session.main_window(program, 20)
    session.proxy.wait_for(lambda r: r.time > started and is_home_request(r),
                           "the home page to be requested", 20)
    x, y, _, _ = window.client_rect()
    expect(lambda: session.pixel(x + WIDTH // 2, y + HEIGHT // 2) == COLOUR,
           f"{label}: the site is shown", 20)
    session.proxy.wait_for(lambda r: r.time > started and r.target.endswith("/stored"),
                           f"{label}: the page's script to finish", 20)
    session.screenshot(f"stores_{session.case}_{label.replace(' ', '_')}")
    if before_end:
        before_end()
    if ending:
        ending(program)
    else:
        check(program.alive(), f"{label}: the client is running")
        session.run("xdotool", "windowfocus", "--sync", window.wid, "key", "Escape")
        code = program.exit_code(10)
        check(code == 0, f"{label}: Esc ends it with 0 (got {code})")
    requests = [r for r in session.proxy.requests() if r.time > started]
    run = Run([r for r in requests if r.time >= next(
        q.time for q in requests if is_home_request(q))])
    run.login = str(session.site.logins)  # the value the site's last answer set
    return run


def cookie_value(cookie_header, name):
    for pair in (cookie_header or "").split(";"):
        key, _, value = pair.strip().partition("=")
        if key == name:
            return value
    return None


def one_notice(session, *namings):
    told = notices(session)
    print("standard error:\n  " + "\n  ".join(told), flush=True)
    check(len(told) == 1 and all(n in told[0] for n in namings),
          f"standard error has one notice, naming {', '.join(namings)}")


def no_notice(session):
    told = notices(session)
    check(not told, f"standard error has no notice ({told})")


def set_aside_beside(path):
    """The files set aside for `path`: path.damaged-YYYYMMDD-HHMMSS (no companions)."""
    pattern = re.compile(re.escape(os.path.basename(path)) + r"\.damaged-\d{8}-\d{6}$")
    folder = os.path.dirname(path)
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if pattern.match(n))


def content(path):
    with open(path, "rb") as f:
        return f.read()


def checkpointed(session, path):
    """Moves what WebKit left in the database's write-ahead log into the database file, as
    SQLite does when the last connection closes, so that damage to the file is damage to the data
    (the log would otherwise cover it)."""
    db = sqlite3.connect(path)
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.close()
    session.give(os.path.dirname(path))


def rewrite(session, path, data):
    """Writes `data` over the user's file at `path`, which stays the user's."""
    with open(path, "r+b") as f:
        f.truncate(0)
        f.write(data)
    session.give(path)


# --- ways to damage a database ---

def random_after_header(session, path):
    rewrite(session, path, b"SQLite format 3\x00" + os.urandom(max(os.path.getsize(path), 8192)))


def truncated(session, path):
    size = os.path.getsize(path)
    check(size >= 8192, f"{path} has two pages or more to cut ({size} bytes)")
    with open(path, "r+b") as f:
        f.truncate(size // 2)


def emptied(session, path):
    rewrite(session, path, b"")


def set_aside_and_kept_again(store, damage, kept_again, lost=None):
    """A store the client sets aside: damaged by `damage`, the first run tells once and keeps
    the damaged bytes under the set-aside name; kept_again(session, path, first_run, second_run)
    checks that the store works again (the value the first run stored, read by the second)."""
    def case(session):
        run_once(session, "making")
        path = store(session)
        damage(session, path)
        damaged = content(path)
        first = run_once(session, "damaged")
        if lost:
            lost(first)
        second = run_once(session, "next start")
        kept_again(session, path, first, second)
        aside = set_aside_beside(path)
        check(len(aside) == 1, f"{os.path.basename(path)} is set aside in its folder, once "
              f"({aside})")
        check(content(aside[0]) == damaged,
              f"the damaged bytes ({len(damaged)}) are kept in {os.path.basename(aside[0])}")
        one_notice(session, path, os.path.basename(aside[0]))
    return case


def the_cookies(session):
    return os.path.join(data_folder(session), "cookies.sqlite")


def login_sent_again(session, path, first, second):
    sent = cookie_value(second.first.cookie, "login")
    check(sent == first.login, "cookie not sent after restart: the next start sends the login "
          f"the damaged run's site set (login={first.login}; sent {second.first.cookie!r})")


def no_login_in_damaged_run(first):
    check(cookie_value(first.first.cookie, "login") is None,
          f"the damaged run starts with no login ({first.first.cookie!r})")


def unreadable(make):
    """The cookie database the user cannot read: left as it is, the state kept in memory."""
    def case(session):
        run_once(session, "making")
        path = the_cookies(session)
        make(path)
        before = os.lstat(path), content(path)
        run_once(session, "unreadable")
        one_notice(session, path)
        after = os.lstat(path), content(path)
        check((before[0].st_mode, before[0].st_uid, before[0].st_mtime_ns, before[1]) ==
              (after[0].st_mode, after[0].st_uid, after[0].st_mtime_ns, after[1]),
              f"{path} is unchanged")
        check(not set_aside_beside(path), "nothing is set aside")
    return case


def mode_000(path):
    os.chmod(path, 0)


def another_owners(path):
    check(os.geteuid() == 0, "the tests run as root, to give the file to another user than the "
          "client's")
    os.chown(path, 0, 0)  # the tests' root
    os.chmod(path, 0o600)


def ended(pid):
    """Whether the process is gone or a zombie (dead, not yet reaped by its new parent)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except OSError:
        return True


def killed_while_writing(session):
    run_once(session, "making")
    session.site.page = "writer"

    def kill_after_3_s(program):
        started = time.monotonic()
        expect(lambda: any(r.time > started for r in session.proxy.requests()
                           if "/progress?" in r.target), "the page's cookie writing", 10)
        time.sleep(max(0.0, 3 - (time.monotonic() - started)))
        pids = process_tree.tree(program.process.pid)
        names = [process_tree.command_name(pid) for pid in pids]
        check("WebKitNetworkPr" in names, f"the network process writes the cookies ({names})")
        for pid in pids:
            with contextlib.suppress(ProcessLookupError):  # a helper that ended meanwhile
                os.kill(pid, signal.SIGKILL)
        check(program.exit_code(10) == -signal.SIGKILL, "the client is killed")
        expect(lambda: all(ended(pid) for pid in pids), "every process of the client ended", 10)

    started = time.monotonic()
    run_once(session, "writing", kill_after_3_s)
    progress = [r for r in session.proxy.requests()
                if r.time > started and "/progress?" in r.target]
    last = progress[-1]
    sent = {name: int(cookie_value(last.cookie, name)) for name in (f"tick{i}" for i in range(10))
            if cookie_value(last.cookie, name) is not None}
    check(len(sent) == 10, f"the last request before the kill carried ten ticks ({last.cookie})")
    path = the_cookies(session)
    with tempfile.TemporaryDirectory() as scratch:
        # A copy, so that SQLite's roll-back of a half-written change (if any) happens there,
        # and the next start finds the files as the kill left them.
        for name in glob.glob(glob.escape(path) + "*"):
            shutil.copy(name, scratch)
        db = sqlite3.connect(os.path.join(scratch, "cookies.sqlite"))
        result = db.execute("PRAGMA integrity_check").fetchone()[0]
        kept = dict(db.execute("SELECT name, value FROM moz_cookies"))
        db.close()
    print(f"{len(progress)} progress reports; last sent {sent}; database holds {kept}", flush=True)
    check(result == "ok", f"the database passes SQLite's integrity check ({result})")
    check(kept.get("login") == cookie_value(last.cookie, "login"),
          f"it holds the login, written before the writing began ({kept.get('login')})")
    # libsoup replaces a cookie with a DELETE and then an INSERT, each its own statement, so a
    # kill between the two loses the one cookie being replaced at that instant (seen: tick2
    # gone, its neighbours already two writes further). Every other cookie must be there.
    missing = [name for name in sent if name not in kept]
    check(len(missing) <= 1 and all(int(kept[name]) >= value for name, value in sent.items()
                                    if name in kept),
          "it holds every cookie sent before the kill, at that value or later, but for at most "
          f"the one being replaced at the kill (missing {missing})")
    session.site.page = "home"
    after = run_once(session, "next start")
    sent_next = {name: cookie_value(after.first.cookie, name) for name in kept}
    check(sent_next == kept, f"the next start sends them ({after.first.cookie!r})")
    no_notice(session)


def indexeddb_store(session):
    found = glob.glob(os.path.join(glob.escape(data_folder(session)), "databases", "indexeddb",
                                   "**", "IndexedDB.sqlite3"), recursive=True)
    check(len(found) == 1, f"the page's IndexedDB database is on disk ({found})")
    checkpointed(session, found[0])
    return found[0]


def idb_kept_again(session, path, first, second):
    check(first.reported("idb") == ["undefined"] and not first.reported("idb-error"),
          "the damaged run's page opens a fresh IndexedDB database (read "
          f"{first.reported('idb')}, errors {first.reported('idb-error')})")
    stored = first.reported("idb-set")
    check(second.reported("idb") == stored,
          f"the next start's page reads what it stored ({second.reported('idb')} {stored})")


def hsts_store(session):
    path = os.path.join(cache_folder(session), "hsts-storage.sqlite")
    check(os.path.isfile(path), f"libsoup keeps its HTTPS rules in {path}")
    return path


def hsts_kept_again(session, path, first, second):
    # No page here is served with an HTTPS rule: what can be seen is that libsoup makes a sound
    # database again, and complains no more.
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        result = db.execute("PRAGMA integrity_check").fetchone()[0]
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
    except sqlite3.DatabaseError as error:
        result, tables = str(error), []
    finally:
        db.close()
    check(result == "ok" and tables, f"libsoup made a fresh database there ({result}, {tables})")
    log = session.log("zorvik")
    check("Failed to execute query" not in log, "libsoup reports no failed query")


def local_storage_replaced(session):
    """WebKit's own recovery: the damaged local storage replaced by an empty one that works."""
    run_once(session, "making")
    path = os.path.join(data_folder(session), "localstorage", f"http_{HOME_SITE}_0.localstorage")
    check(os.path.isfile(path), f"the page's local storage is in {path}")
    checkpointed(session, path)
    random_after_header(session, path)
    first = run_once(session, "damaged")
    check(first.reported("local") == ["null"],
          f"the damaged run's page finds its local storage empty ({first.reported('local')})")
    second = run_once(session, "next start")
    check(second.reported("local") == first.reported("local-set"),
          f"the next start's page reads what it stored ({second.reported('local')})")
    check(not set_aside_beside(path), "the client sets nothing aside")
    no_notice(session)


def http_cache_record_replaced(session):
    """WebKit's own recovery: a damaged record is fetched again and replaced."""
    def records():
        return glob.glob(os.path.join(glob.escape(cache_folder(session)), "WebKitCache", "*",
                                      "Records", "*", "Resource", "*"))

    # WebKit writes a record a moment after the answer came: the runs wait for it.
    run_once(session, "making", before_end=lambda: expect(
        records, "WebKit to keep /cached.js in its HTTP cache", 10))
    record = records()
    check(len(record) == 1, f"one record, /cached.js's ({record})")
    damaged = os.urandom(os.path.getsize(record[0]))
    rewrite(session, record[0], damaged)
    first = run_once(session, "damaged", before_end=lambda: expect(
        lambda: os.path.isfile(record[0]) and content(record[0]) != damaged,
        "WebKit to replace the damaged record", 10))
    check(first.targets("/cached.js"), "the damaged run fetches /cached.js again")
    second = run_once(session, "next start")
    check(not second.targets("/cached.js"), "the next start takes it from the cache again")
    no_notice(session)


def named(name, case):
    def run(args):
        site = Site()
        with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=site.content,
                     name="stores") as session:
            session.site = site
            session.case = name.replace(" ", "_").replace("'", "")
            case(session)
    return (name, run)


if __name__ == "__main__":
    main([named("cookies random after header",
                set_aside_and_kept_again(the_cookies, random_after_header, login_sent_again,
                                         no_login_in_damaged_run)),
          named("cookies truncated",
                set_aside_and_kept_again(the_cookies, truncated, login_sent_again,
                                         no_login_in_damaged_run)),
          named("cookies empty",
                set_aside_and_kept_again(the_cookies, emptied, login_sent_again,
                                         no_login_in_damaged_run)),
          named("cookies mode 000", unreadable(mode_000)),
          named("cookies of another owner", unreadable(another_owners)),
          named("killed while writing", killed_while_writing),
          named("indexeddb damaged",
                set_aside_and_kept_again(indexeddb_store, random_after_header, idb_kept_again)),
          named("https rules damaged",
                set_aside_and_kept_again(hsts_store, random_after_header, hsts_kept_again)),
          named("local storage damaged", local_storage_replaced),
          named("http cache record damaged", http_cache_record_replaced)])
