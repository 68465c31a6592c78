#!/usr/bin/env python3
"""The client on systems that do not give its web engine everything, run as an ordinary user.
Each case takes one thing away, and the client must still start and show the site: the window
appears, the home page is requested and painted, the client is alive after 10 s, Esc ends it with
0, and standard error carries exactly one notice for each thing it could not use, naming it.
- user namespaces refused: a seccomp filter (refuse_user_namespaces.c) makes every request for
  one fail with EPERM, as such systems answer; the web process then runs without the sandbox
  (in the client's own namespaces);
- the data folder unusable: a file at its path, or a folder owned by root with mode 0700 (what
  one `sudo zorvik` leaves); the site's state is kept in memory: nothing is written in the user's
  folders outside the cache folder, and what stands at the path is unchanged;
- the cache folder unusable (a file at its path): the cookies are still kept across a restart,
  and the file is unchanged;
- the session's runtime folder (XDG_RUNTIME_DIR) or the cache home (XDG_CACHE_HOME) one the user
  cannot enter: the web process runs without the sandbox, which would bind entries from there.
The sandbox as it is where it can start is test_web_process.py's.

Usage: test_restricted_system.py <zorvik binary> <folder for screenshots>
           <refuse_user_namespaces binary>"""

import os
import time

from harness import HEIGHT, HOME_SITE, WIDTH, Session, check, expect, main, wait_for
from web_page import is_home_request
import process_tree  # noqa: I100  (found through the path harness sets)

COLOUR = (0x2E, 0x8B, 0x57)
COOKIE = "login=kept"
CONTENT = {"/": ("text/html", f"<!DOCTYPE html><html><body style='margin:0;background:"
                              f"rgb{COLOUR}'><p>{HOME_SITE}</p></body></html>".encode(),
                 [("Set-Cookie", f"{COOKIE}; Max-Age=86400; Path=/")])}


def notices(session):
    return [line for line in session.log("zorvik").splitlines() if line.startswith("zorvik: ")]


def run_once(session, command=(), while_running=None, env=None):
    """One run of the client (after `command`, a wrapper) until Esc; returns the first home
    request it made. while_running(program) is called once the page is painted."""
    started = time.monotonic()
    program = session.start_command(list(command) + [session.binary], extra_env=env)
    window = session.main_window(program, 20)
    first = session.proxy.wait_for(lambda r: r.time > started and is_home_request(r),
                                   "the home page to be requested", 20)
    x, y, _, _ = window.client_rect()
    expect(lambda: session.pixel(x + WIDTH // 2, y + HEIGHT // 2) == COLOUR,
           "the home page is painted", 20)
    session.screenshot("restricted_" + session.case)
    if while_running:
        while_running(program)
    time.sleep(max(0.0, 10 - (time.monotonic() - started)))
    check(program.alive(), "the client is alive 10 s after its start")
    session.run("xdotool", "windowfocus", "--sync", window.wid, "key", "Escape")
    code = program.exit_code(10)
    check(code == 0, f"Esc ends it with 0 (got {code})")
    return first


def one_notice(session, *namings):
    """The client told once of each thing taken away, in order: one line naming each."""
    told = notices(session)
    print("standard error:\n  " + "\n  ".join(told), flush=True)
    check(len(told) == len(namings) and all(n in line for n, line in zip(namings, told)),
          f"one notice each, naming {', '.join(namings)}")


def snapshot(path):
    """What stands at `path`: its kind, mode, owner, time and content (a folder's names)."""
    found = os.lstat(path)
    if os.path.isdir(path):
        content = sorted(os.listdir(path))
    else:
        with open(path, "rb") as f:
            content = f.read()
    return (found.st_mode, found.st_uid, found.st_gid, found.st_mtime_ns, content)


def user_files(session):
    """{path: modification time} of every file in the user's HOME and XDG folders."""
    found = {}
    for folder in ("home", "data", "config", "cache"):
        for parent, _, names in os.walk(os.path.join(session.root, folder)):
            for name in names:
                path = os.path.join(parent, name)
                found[path] = os.lstat(path).st_mtime_ns
    return found


def unsandboxed(program):
    pid = wait_for(lambda: process_tree.web_processes(program.process.pid),
                   "the web process", 10)[0]
    for kind in ("mnt", "user"):
        own = os.readlink(f"/proc/{pid}/ns/{kind}")
        check(own == os.readlink(f"/proc/{program.process.pid}/ns/{kind}"),
              f"the web process runs unsandboxed: in the client's {kind} namespace")


def namespaces_refused(session, args):
    run_once(session, [os.path.abspath(args.files[0])], unsandboxed)
    one_notice(session, "No permissions to create new namespace")


def foreign_folder(variable):
    """The user's folder in `variable` one of another user (root's), private to it: what `su` to
    another user leaves in XDG_RUNTIME_DIR."""
    def case(session, args):
        folder = os.path.join(session.root, "another-users-" + variable.lower())
        os.mkdir(folder, 0o700)
        run_once(session, while_running=unsandboxed, env={variable: folder})
        # The program's cache folder is in XDG_CACHE_HOME: then it cannot be made either.
        one_notice(session, *([folder, folder] if variable == "XDG_CACHE_HOME" else [folder]))
    return case


def data_folder(make):
    def case(session, args):
        folder = os.path.join(session.root, "data", "zorvik")
        make(session, folder)
        before, files = snapshot(folder), user_files(session)
        run_once(session)
        one_notice(session, folder)
        check(snapshot(folder) == before, f"{folder} is unchanged")
        # The graphics driver's shader cache is every GL program's, written by the client in
        # every run, with or without its folders.
        allowed = tuple(os.path.join(session.root, "cache", name) + os.sep
                        for name in ("zorvik", "mesa_shader_cache"))
        written = [path for path, time_ns in user_files(session).items()
                   if files.get(path) != time_ns and not path.startswith(allowed)]
        check(not written, f"nothing written outside the cache folder ({written})")
    return case


def a_file(session, path):
    with open(path, "w") as f:
        f.write("the user's own file\n")
    session.give(path)


def a_root_folder(session, path):
    os.mkdir(path, 0o700)  # the tests' root owns it


def cache_folder_a_file(session, args):
    folder = os.path.join(session.root, "cache", "zorvik")
    a_file(session, folder)
    before = snapshot(folder)
    first = run_once(session)
    one_notice(session, folder)
    check(COOKIE not in (first.cookie or ""), "the first run sends no cookie")
    second = run_once(session)
    check(COOKIE in (second.cookie or ""), f"the next run sends the kept cookie ({second.cookie})")
    check(snapshot(folder) == before, f"{folder} is unchanged")


def named(name, case):
    def run(args):
        with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=CONTENT,
                     name="restricted") as session:
            session.case = name.replace(" ", "_").replace("'", "")
            case(session, args)
    return (name, run)


if __name__ == "__main__":
    main([named("namespaces refused", namespaces_refused),
          named("data folder a file", data_folder(a_file)),
          named("data folder root's", data_folder(a_root_folder)),
          named("cache folder a file", cache_folder_a_file),
          named("runtime folder root's", foreign_folder("XDG_RUNTIME_DIR")),
          named("cache home root's", foreign_folder("XDG_CACHE_HOME"))])
