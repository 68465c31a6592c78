#!/usr/bin/env python3
"""Start-up, memory and back navigation of the Linux client beside surf and the engine floor, on
this machine, in one run.

The engine floor is the least GTK + WebKitGTK program with the client's window and user agent
(scripts/bench/engine_floor.c, built here), its web process in WebKit's sandbox as the client's
is: what the sandboxed engine costs by itself. Every browser runs as the tests' ordinary user
(tests/tools/ordinary_user.py), as people run them, so the sandbox makes its user namespace.
Each browser is started several times (interleaved, so drift hits all of them alike) against a
127.0.0.1 server reached through http_proxy that serves the same small site for the home site
to all of them, with the same user agent. Measured per run:
  - first request: from process start to the first request for the home site at the server;
  - PSS after load: once the home page has loaded (its script has fetched /loaded) and a settle
    time has passed, the PSS of the whole process tree, summed from /proc/<pid>/smaps_rollup. The
    tree is every descendant of the started process by parent id (a sandboxed web process may run
    in a session of its own);
  - PSS after 20 pages: the same after the page has walked through 20 further pages of the site
    (each page asks the server where to go next, so no browser needs a hook);
  - back: the time from history.back() on page 20 to the 'pageshow' of page 19, measured in the
    page (Date.now() kept in sessionStorage), 15 backs a run, median of all of them. With the
    page cache the page comes back from memory; without it, it is loaded again.
Reports medians and the ratios against the goals. Each run gets its own X display, D-Bus session
and empty HOME/XDG directories (so no run profits from a cache left by another).

Usage: scripts/bench-startup.py [--client build/linux/zorvik] [--baseline OTHER_ZORVIK]
           [--runs 3] [--floor-variant NAME=--opt,--opt ...] [--only KIND ...]
  --baseline: another client build (for example today's main) measured as "baseline", for the
              back-navigation goal;
  --floor-variant: the (sandboxed) floor with some engine options (see engine_floor.c), to show
              what each option is worth, e.g. --floor-variant viewer=--cache-model=viewer
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "linux"))
import web_page  # noqa: E402
from harness import HOME_SITE, USER_AGENT, Session  # noqa: E402
from web_server import path_of  # noqa: E402
import process_tree  # noqa: E402,I100  (found through the path harness sets)

HOME_URL = f"http://{HOME_SITE}/"
PAGES = 20
BACKS = 15

# One script for every page of the site: the home page reports that it has loaded; every page
# asks the server what to do next (go to an address, go back, stay) and reports the time a back
# navigation took when it is shown again. The token stops a polling chain that a page restored
# from the page cache resumes: only the chain started by the latest 'pageshow' goes on.
SCRIPT = b"""
(function () {
  var token = 0;
  function poll(mine) {
    if (mine !== token) return;
    fetch('/cmd?at=' + encodeURIComponent(location.pathname)).then(function (r) {
      return r.text();
    }).then(function (command) {
      if (mine !== token) return;
      if (command.indexOf('go ') === 0) { location.href = command.slice(3); return; }
      if (command === 'back') {
        sessionStorage.setItem('backAt', String(Date.now()));
        history.back();
        return;
      }
      setTimeout(function () { poll(mine); }, 100);
    }, function () { setTimeout(function () { poll(mine); }, 200); });
  }
  window.addEventListener('load', function () {
    if (location.pathname === '/') fetch('/loaded');
  });
  window.addEventListener('pageshow', function (event) {
    var mine = ++token;
    var at = sessionStorage.getItem('backAt');
    if (at) {
      sessionStorage.removeItem('backAt');
      fetch('/back?ms=' + (Date.now() - Number(at)) + '&persisted=' + event.persisted)
        .then(function () { poll(mine); });
      return;
    }
    setTimeout(function () { poll(mine); }, 100);
  });
})();
"""

JOKE = ("<p>A man walks into a library and asks for books about paranoia. The librarian "
        "whispers: they are right behind you.</p>" * 6)


def site_page(number):
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>Joke {number}</title><link rel="stylesheet" href="/style.css">
<script src="/app.js"></script></head>
<body><h1>Joke {number}</h1><img src="/picture.png" width="64" height="64" alt="">
{JOKE}<a href="/p/{number % PAGES + 1}">next</a></body></html>
""".encode()


class Plan:
    """What the pages are told to do next, changed by the benchmark as the run goes on."""

    def __init__(self):
        self.lock = threading.Lock()
        self.mode = "stay"
        self.backs = []
        self.back_pending = False
        self.walked = threading.Event()

    def command(self, target):
        at = target.split("at=", 1)[1] if "at=" in target else ""
        at = at.replace("%2F", "/")
        with self.lock:
            if self.mode == "walk":
                number = 0 if at == "/" else int(at.rsplit("/", 1)[1])
                if number < PAGES:
                    return ("text/plain", f"go /p/{number + 1}".encode())
                self.walked.set()
            elif self.mode == "back":
                if at == f"/p/{PAGES}" and not self.back_pending and len(self.backs) < BACKS:
                    self.back_pending = True
                    return ("text/plain", b"back")
                if at == f"/p/{PAGES - 1}" and not self.back_pending and len(self.backs) < BACKS:
                    return ("text/plain", f"go /p/{PAGES}".encode())
        return ("text/plain", b"stay")

    def back_done(self, target):
        query = dict(part.split("=", 1) for part in target.split("?", 1)[1].split("&"))
        with self.lock:
            self.backs.append((float(query["ms"]), query["persisted"] == "true"))
            self.back_pending = False
        return ("text/plain", b"ok")


def content(plan):
    table = dict(web_page.CONTENT)
    table["/app.js"] = ("application/javascript", SCRIPT)
    table["/loaded"] = ("text/plain", b"ok")
    table["/cmd"] = plan.command
    table["/back"] = plan.back_done
    for number in range(1, PAGES + 1):
        table[f"/p/{number}"] = ("text/html; charset=utf-8", site_page(number))
    return table


def tree_memory_mib(leader):
    """(PSS, private dirty) of the process tree in MiB. PSS shares each shared page among the
    processes that map it, so it drops when other programs (other users of the machine) map the
    same libraries, and so does the private clean part; the private dirty part (heaps, caches,
    JavaScript, decoded images: what the tree itself wrote) does not depend on them."""
    pss = private = 0
    for pid in process_tree.tree(leader):
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        pss += int(line.split()[1])
                    elif line.startswith("Private_Dirty:"):
                        private += int(line.split()[1])
        except OSError:
            pass  # gone meanwhile
    return pss / 1024, private / 1024


def build_floor(folder):
    source = os.path.join(HERE, "bench", "engine_floor.c")
    binary = os.path.join(folder, "engine_floor")
    os.chmod(folder, 0o755)  # the ordinary user runs it
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "webkit2gtk-4.1"], check=True,
                           capture_output=True, text=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", binary, source] + flags, check=True)
    return binary


def wait(predicate, what, timeout):
    end = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > end:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(0.05)


def one_run(kind, argv, settle):
    plan = Plan()
    with Session(argv[0], (1024, 768), content=content(plan), name="bench-" + kind) as session:
        started = time.monotonic()
        process = session.spawn(argv, log=kind, as_user=True)
        first = session.proxy.wait_for(web_page.is_home_request, f"{kind}: the home request", 30)
        session.proxy.wait_for(lambda r: path_of(r.target) == "/loaded",
                               f"{kind}: the page to load", 30)
        time.sleep(settle)
        loaded, loaded_private = tree_memory_mib(process.pid)
        with plan.lock:
            plan.mode = "walk"
        wait(plan.walked.is_set, f"{kind}: the walk through {PAGES} pages", 120)
        time.sleep(settle)
        walked, walked_private = tree_memory_mib(process.pid)
        with plan.lock:
            plan.mode = "back"
        wait(lambda: len(plan.backs) >= BACKS, f"{kind}: {BACKS} back navigations", 120)
        if process.poll() is not None:
            raise RuntimeError(f"{kind} ended early\n{session.log(kind)}")
        backs = [ms for ms, _ in plan.backs]
        persisted = sum(1 for _, p in plan.backs if p)
        return {"first": first.time - started, "loaded": loaded, "walked": walked,
                "loaded_private": loaded_private, "walked_private": walked_private,
                "back": statistics.median(backs), "backs": backs, "cached": persisted}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    root = os.path.join(HERE, "..")
    parser.add_argument("--client", default=os.path.join(root, "build", "linux", "zorvik"))
    parser.add_argument("--baseline", help="another client build, measured as 'baseline'")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds between a loaded page and the memory reading")
    parser.add_argument("--floor-variant", action="append", default=[],
                        help="NAME=--opt,--opt: the floor with these engine options")
    parser.add_argument("--only", action="append", help="measure only these kinds")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="zorvik-bench-")
    try:
        floor = build_floor(folder)
        commands = {"zorvik": [os.path.abspath(args.client)]}
        if args.baseline:
            commands["baseline"] = [os.path.abspath(args.baseline)]
        commands["surf"] = ["surf", "-u", USER_AGENT, HOME_URL]
        floor_command = [floor, USER_AGENT, HOME_URL, "--sandbox"]
        commands["floor"] = floor_command
        commands["floor-no-page-cache"] = floor_command + ["--no-page-cache"]
        for variant in args.floor_variant:
            name, _, options = variant.partition("=")
            commands["floor-" + name] = floor_command + options.split(",")
        kinds = [k for k in commands if not args.only or k in args.only]
        if "surf" in kinds and not shutil.which("surf"):
            sys.exit("surf is not installed (apt-get install surf)")

        results = {kind: [] for kind in kinds}
        for run in range(args.runs):
            for kind in kinds:
                result = one_run(kind, commands[kind], args.settle)
                results[kind].append(result)
                print(f"run {run + 1} {kind:22} first {result['first']:.3f} s  "
                      f"PSS {result['loaded']:4.0f} MB, {result['walked']:4.0f} MB after "
                      f"{PAGES} pages (private dirty {result['loaded_private']:3.0f}, "
                      f"{result['walked_private']:3.0f})  back {result['back']:6.1f} ms "
                      f"({result['cached']}/{BACKS} from the page cache)", flush=True)
        report(results, args.runs)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def report(results, runs):
    medians = {kind: {key: statistics.median(r[key] for r in values)
                      for key in ("first", "loaded", "walked", "loaded_private",
                                  "walked_private", "cached")}
               for kind, values in results.items()}
    # Back navigations take milliseconds: the median of all of a kind's backs, not of the runs'.
    for kind, values in results.items():
        medians[kind]["back"] = statistics.median(ms for r in values for ms in r["backs"])
    load = os.getloadavg()
    print(f"\nmedians of {runs} runs ({BACKS * runs} backs each; load average "
          f"{load[0]:.1f} {load[1]:.1f} {load[2]:.1f}, {os.cpu_count()} cores)")
    print(f"| | first request | PSS after load | PSS after {PAGES} pages | private dirty after "
          f"load, {PAGES} pages | back (history.back) |")
    print("| --- | --- | --- | --- | --- | --- |")
    for kind, m in medians.items():
        print(f"| {kind} | {m['first']:.3f} s | {m['loaded']:.0f} MB | {m['walked']:.0f} MB | "
              f"{m['loaded_private']:.0f}, {m['walked_private']:.0f} MB | "
              f"{m['back']:.0f} ms ({m['cached']:.0f}/{BACKS} cached) |")
    client = medians.get("zorvik")
    if client is None:
        return
    print()
    goals = [("surf", "loaded", 0.60, "PSS after load / surf"),
             ("surf", "walked", 0.65, f"PSS after {PAGES} pages / surf"),
             ("surf", "loaded_private", 0.60, "private dirty memory after load / surf"),
             ("surf", "walked_private", 0.65, f"private dirty after {PAGES} pages / surf"),
             ("floor", "first", 1.05, "first request / floor"),
             ("floor", "loaded", 1.05, "PSS after load / floor"),
             ("baseline", "back", 1.10, "back navigation / baseline")]
    for other, key, goal, what in goals:
        if other not in medians:
            continue
        ratio = client[key] / medians[other][key]
        verdict = "met" if ratio <= goal else "missed"
        print(f"zorvik {what}: {ratio:.2f} (goal <= {goal:.2f}: {verdict})")


if __name__ == "__main__":
    main()
