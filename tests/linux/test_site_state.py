#!/usr/bin/env python3
"""What the client keeps of the site between runs, and where:
- cookies: one with an expiry set in one run is sent with the first request of the next run, a
  session cookie is not;
- place: with a fresh HOME and no XDG variables, every file the client writes is under
  ~/.local/share/zorvik or ~/.cache/zorvik (the site's cookies and local storage included);
- two copies side by side on the same folders both show the site and store their cookies, and
  the next run sends both, from a cookie file that SQLite finds intact.
Each run ends as the close button ends it (SIGTERM does the same).

Usage: test_site_state.py <zorvik binary> <folder for screenshots>"""

import os
import signal
import sqlite3

import web_page
from harness import Session, check, expect, main

PERSISTENT = "login=kept"
SESSION = "visit=this-run"

# The home page sets two cookies from the server and one from its script (named by the query of
# /stored so that two copies differ), and keeps something in localStorage; /stored tells the
# test that the script has run.
HOME_PAGE = b"""<!DOCTYPE html><html><body style='margin:0;background:#2e8b57'>
<script>
var name = 'copy' + Math.floor(Math.random() * 1e9);
document.cookie = name + '=1; max-age=86400; path=/';
localStorage.setItem('seen', name);
fetch('/stored?' + name);
</script></body></html>"""
CONTENT = {
    "/": ("text/html", HOME_PAGE,
          [("Set-Cookie", f"{PERSISTENT}; Max-Age=86400; Path=/"),
           ("Set-Cookie", f"{SESSION}; Path=/")]),
    "/stored": ("text/plain", b"ok"),
}


def cookies_of_first_request(session, after):
    first = session.proxy.wait_for(lambda r: r.time > after and web_page.is_home_request(r),
                                   "the home page to be requested", 20)
    return first.cookie or ""


def stored_names(session):
    return [r.target.split("?", 1)[1] for r in session.proxy.requests()
            if "/stored?" in r.target]


def run_until_stored(session, count=1, env=None):
    """Starts `count` copies at once, waits until each page's script has run, ends them."""
    before = len(stored_names(session))
    programs = [session.start_program(extra_env=env) for _ in range(count)]
    expect(lambda: len(stored_names(session)) >= before + count,
           f"{count} cop{'y' if count == 1 else 'ies'} stored their cookie", 30)
    for program in programs:
        check(program.alive(), f"copy {program.process.pid} still running")
    for program in programs:
        os.kill(program.process.pid, signal.SIGTERM)
    for program in programs:
        code = program.exit_code(10)
        check(code == 0, f"copy {program.process.pid} ended with 0 ({code})")
    return stored_names(session)[before:]


def cookies(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=CONTENT,
                 name="cookies") as session:
        scripted = run_until_stored(session)[0]
        first = cookies_of_first_request(session, 0)
        check(first == "", f"the first run's first request has no cookie ({first!r})")
        started = session.proxy.requests()[-1].time
        run_until_stored(session)
        sent = cookies_of_first_request(session, started)
        check(PERSISTENT in sent, f"run 2 sends the server's cookie with an expiry ({sent!r})")
        check(f"{scripted}=1" in sent, "and the one run 1's script set with an expiry")
        check(SESSION not in sent, f"run 2 does not send the session cookie ({sent!r})")
        cookie_file = os.path.join(session.root, "data", "zorvik", "cookies.sqlite")
        check(os.path.isfile(cookie_file), f"the cookies are kept in {cookie_file}")


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(found)


def fresh_home(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=CONTENT,
                 name="fresh-home") as session:
        home = os.path.join(session.root, "fresh-home")
        os.makedirs(home)
        session.give(home)
        # GLib's defaults under HOME: no XDG_DATA_HOME, XDG_CACHE_HOME or XDG_CONFIG_HOME.
        env = dict(HOME=home, XDG_DATA_HOME="", XDG_CACHE_HOME="", XDG_CONFIG_HOME="")
        run_until_stored(session, env=env)
        written = files_under(home)
        print("written under HOME:\n  " + "\n  ".join(written), flush=True)
        ours = (os.path.join(".local", "share", "zorvik") + os.sep,
                os.path.join(".cache", "zorvik") + os.sep)
        check(os.path.join(ours[0], "cookies.sqlite") in written,
              "the cookies are in ~/.local/share/zorvik")
        local_storage = os.path.join(ours[0], "localstorage") + os.sep
        check(any(name.startswith(local_storage) for name in written),
              "the page's local storage is in ~/.local/share/zorvik/localstorage")
        others = [name for name in written if not name.startswith(ours)]
        check(not others, f"nothing else is written under HOME ({others})")


def two_copies(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=CONTENT,
                 name="two-copies") as session:
        stored = run_until_stored(session, count=2)
        check(len(set(stored)) == 2, f"each copy stored a cookie of its own {stored}")
        started = session.proxy.requests()[-1].time
        run_until_stored(session)
        sent = cookies_of_first_request(session, started)
        for name in stored:
            check(f"{name}=1" in sent, f"the next run sends {name} ({sent!r})")
        cookie_file = os.path.join(session.root, "data", "zorvik", "cookies.sqlite")
        with sqlite3.connect(cookie_file) as db:
            result = db.execute("PRAGMA integrity_check").fetchone()[0]
        check(result == "ok", f"SQLite finds the cookie file intact ({result})")


if __name__ == "__main__":
    main([("cookies", cookies), ("fresh HOME", fresh_home), ("two copies", two_copies)])
