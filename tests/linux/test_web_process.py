#!/usr/bin/env python3
"""The client's web process, seen from outside, the client run as an ordinary user:
- sandbox: the process that runs the page is in mount, pid and network namespaces of its own,
  with NoNewPrivs and a seccomp filter, and the user's home folder (a marker file in HOME) is not
  in its view of the file system; the client says nothing of a sandbox or folder it could not
  use;
- recovery: each time the web process is killed (SIGKILL, as the kernel's out-of-memory killer
  does) the view asks for its page again and paints it; after the third automatic reload in a
  minute the next kill leaves the program's error page, which stays (no request) until the user
  picks Reload in the page's context menu.
The processes are found by parent id: the sandboxed process may run in a session of its own.

Usage: test_web_process.py <zorvik binary> <folder for screenshots>"""

import os
import signal
import time

from harness import HOME_SITE, Session, check, expect, main, wait_for
import process_tree  # noqa: I100  (found through the path harness sets)

# Two versions of the home page, told apart by colour: after a kill the view must paint the
# version the server gives then, not keep the picture it had.
COLOURS = [(0x2E, 0x8B, 0x57), (0x41, 0x69, 0xE1)]


def page(colour):
    return ("text/html; charset=utf-8",
            (f"<!DOCTYPE html><html><body style='margin:0;background:rgb{colour}'>"
             f"<p style='color:white'>{HOME_SITE}</p></body></html>").encode())


def home_requests(session):
    return [r for r in session.proxy.requests() if r.host == HOME_SITE and
            r.target in (f"http://{HOME_SITE}/", f"http://{HOME_SITE}:80/", "/")]


class Client:
    """The client on a session, its window and the point of its view to look at."""

    def __init__(self, session):
        self.session = session
        self.program = session.start_program()
        self.window = session.main_window(self.program, 20)
        x, y, _, _ = self.window.client_rect()
        self.view = (x + 2, y + 3)  # the view's place in the client area
        self.probe = (self.view[0] + 300, self.view[1] + 400)

    def web_process(self):
        """The one web process that shows the page (waits for it)."""
        def one():
            found = process_tree.web_processes(self.program.process.pid)
            return found[0] if len(found) == 1 else None
        return wait_for(one, "exactly one web process under the client", 15)

    def painted(self, colour, what, timeout=15):
        expect(lambda: self.session.pixel(*self.probe) == colour, what, timeout)

    def kill_web_process(self):
        pid = self.web_process()
        os.kill(pid, signal.SIGKILL)
        wait_for(lambda: pid not in process_tree.tree(self.program.process.pid),
                 f"web process {pid} to go", 10)
        return pid


def sandbox(args):
    with Session(args.binary, (1024, 768), artifacts=args.artifacts,
                 content={"/": page(COLOURS[0])}, name="sandbox") as session:
        home = os.path.join(session.root, "home")
        marker = os.path.join(home, "zorvik-marker")
        with open(marker, "w") as f:
            f.write("the user's own file\n")
        client = Client(session)
        client.painted(COLOURS[0], "the page is painted")
        pid = client.web_process()
        program = client.program.process.pid
        for kind in ("mnt", "pid", "net"):
            own = os.readlink(f"/proc/{pid}/ns/{kind}")
            check(own != os.readlink(f"/proc/{program}/ns/{kind}"),
                  f"web process {pid}: {kind} namespace {own} is not the program's")
        status = process_tree.status_fields(pid)
        check(status.get("NoNewPrivs") == "1", f"NoNewPrivs: {status.get('NoNewPrivs')}")
        check(status.get("Seccomp") == "2", f"Seccomp: {status.get('Seccomp')} (2: filter)")
        # The same path through each process's root: the program sees the marker, the web
        # process does not.
        check(os.path.exists(f"/proc/{program}/root{marker}"), "the program sees HOME's marker")
        check(not os.path.exists(f"/proc/{pid}/root{marker}"),
              f"the web process does not see {marker}")
        check(client.program.alive(), "the client is still running")
        told = [line for line in session.log("zorvik").splitlines()
                if line.startswith("zorvik: ")]
        check(not told, f"the client tells of nothing it had to leave out ({told})")


def recovery(args):
    content = {"/": page(COLOURS[0])}
    with Session(args.binary, (1024, 768), artifacts=args.artifacts, content=content,
                 name="web-process") as session:
        client = Client(session)
        client.painted(COLOURS[0], "the page is painted")
        started = time.monotonic()
        for kill in (1, 2, 3):
            colour = COLOURS[kill % 2]
            content["/"] = page(colour)
            before = len(home_requests(session))
            pid = client.kill_web_process()
            expect(lambda: len(home_requests(session)) > before,
                   f"kill {kill} of web process {pid}: the page is requested again", 15)
            client.painted(colour, f"kill {kill}: the page is painted again ({colour})")
            session.screenshot(f"web_process_reloaded_{kill}")

        content["/"] = page(COLOURS[0])
        before = len(home_requests(session))
        client.kill_web_process()
        check(time.monotonic() - started < 50, "four kills within the minute")

        def error_page_text():
            # Dark text on white, top left of the view, where neither page version has any.
            image = session.pixels()
            x, y = client.view
            return any(max(image.pixel(x + dx, y + dy)) < 120
                       for dx in range(20, 200, 2) for dy in range(20, 60, 2))
        expect(error_page_text, "kill 4: the error page is shown (dark text at the top)", 15)
        path, _ = session.screenshot("web_process_error_page")
        time.sleep(3)
        check(len(home_requests(session)) == before,
              f"no fourth automatic reload ({len(home_requests(session)) - before} requests)")
        check(client.program.alive(), "the client is still running")

        # The user reloads from the page's context menu: its last entry is Reload.
        session.run("xdotool", "mousemove", "--sync", str(client.probe[0]),
                    str(client.probe[1]), "click", "3")
        menu = expect(lambda: [w for w in session.viewable_top_levels()
                               if w != int(client.window.wid)],
                      "the page's context menu opens", 10)
        session.screenshot("web_process_context_menu")
        session.run("xdotool", "key", "Up", "Return")
        expect(lambda: len(home_requests(session)) > before,
               f"Reload in the context menu ({menu}) asks for the page again", 10)
        client.painted(COLOURS[0], "the page is painted after the user's reload")


if __name__ == "__main__":
    main([("sandbox", sandbox), ("recovery", recovery)])
