#!/usr/bin/env python3
"""Start-up and memory of the Linux client beside the engine's floor, surf and chromium --app, on
this machine.

The floor is the least GTK + WebKitGTK program with the client's window size and user agent and
WebKit's defaults otherwise (scripts/bench_floor.c, built here). The client runs as shipped, its
web process in WebKit's sandbox. Each browser is started several times (interleaved, so drift
hits all of them alike) against a 127.0.0.1 server reached through http_proxy that serves the
same page for the home site to all of them, with the same user agent. Measured per run:
  - start: from process start to the first request for the home site arriving at the server;
  - memory: once the page has loaded (its script has fetched /loaded) and a second has passed,
    the PSS of the whole process tree (the browser and every process descended from it by parent
    id, WebKit's or chromium's helpers included, also sandboxed ones that may run in a session of
    their own), summed from /proc/<pid>/smaps_rollup.
Reports medians and the ratios client/floor and client/surf. Each run gets its own X display,
D-Bus session and empty HOME/XDG directories (so no run profits from a cache left by another).

Usage: scripts/bench-startup.py [--client build/linux/zorvik] [--runs 5]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "linux"))
import web_page  # noqa: E402
from harness import HEIGHT, HOME_SITE, USER_AGENT, WIDTH, Session  # noqa: E402
import process_tree  # noqa: E402,I100  (found through the path harness sets)

# The benchmark page is the tests' page without its alert(), which would stop surf and chromium
# in a dialog; its script reports the loaded page with a request of its own.
CONTENT = dict(web_page.CONTENT)
CONTENT["/app.js"] = ("application/javascript", b"""
window.addEventListener('load', function () { fetch('/loaded'); });
""")
CONTENT["/loaded"] = ("text/plain", b"ok")

HOME_URL = f"http://{HOME_SITE}/"


def build_floor(folder):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bench_floor.c")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "webkit2gtk-4.1"], check=True,
                           capture_output=True, text=True).stdout.split()
    binary = os.path.join(folder, "bench_floor")
    subprocess.run(["cc", "-O2", "-o", binary, source] + flags, check=True)
    return binary


def command(kind, client, floor, session):
    if kind == "zorvik":
        return [client]
    if kind == "floor":
        return [floor, str(WIDTH), str(HEIGHT), USER_AGENT, HOME_URL]
    if kind == "surf":
        return ["surf", "-u", USER_AGENT, HOME_URL]
    profile = os.path.join(session.root, "chromium-profile")
    return ["chromium", "--no-sandbox", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}", f"--user-agent={USER_AGENT}",
            f"--proxy-server=http://127.0.0.1:{session.proxy.port}", f"--app={HOME_URL}"]


def one_run(kind, client, floor, settle):
    with Session(client, (1024, 768), content=CONTENT, name="bench-" + kind) as session:
        argv = command(kind, client, floor, session)
        started = time.monotonic()
        process = session.spawn(argv, log=kind)
        first = session.proxy.wait_for(web_page.is_home_request, f"{kind}: the home request", 30)
        session.proxy.wait_for(web_page.requested("/loaded"), f"{kind}: the page to load", 30)
        time.sleep(settle)
        if process.poll() is not None:
            raise RuntimeError(f"{kind} ended early\n{session.log(kind)}")
        return first.time - started, process_tree.pss_kib(process_tree.tree(process.pid)) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser.add_argument("--client", default=os.path.join(root, "build", "linux", "zorvik"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds between the loaded page and the memory reading")
    parser.add_argument("--only", choices=["zorvik", "floor", "surf", "chromium"],
                        action="append")
    args = parser.parse_args()
    kinds = args.only or ["zorvik", "floor", "surf", "chromium"]
    results = {kind: [] for kind in kinds}
    with tempfile.TemporaryDirectory(prefix="zorvik-bench-") as folder:
        floor = build_floor(folder) if "floor" in kinds else None
        for run in range(args.runs):
            for kind in kinds:
                start, memory = one_run(kind, os.path.abspath(args.client), floor, args.settle)
                results[kind].append((start, memory))
                print(f"run {run + 1} {kind:9} start {start:.3f} s  memory {memory:.0f} MB",
                      flush=True)
    medians = {kind: (statistics.median(s for s, _ in values),
                      statistics.median(m for _, m in values))
               for kind, values in results.items()}
    print(f"\nmedian of {args.runs} runs   start->first request   tree PSS")
    for kind, (start, memory) in medians.items():
        print(f"  {kind:9}              {start:6.3f} s          {memory:6.0f} MB")
    print()
    for other, targets in (("floor", (1.05, None)), ("surf", (None, 0.75))):
        if "zorvik" not in medians or other not in medians:
            continue
        ratios = [medians["zorvik"][i] / medians[other][i] for i in (0, 1)]
        print(f"zorvik/{other}: " + ", ".join(
            f"{what} {ratio:.2f}" + (f" (target <= {target:.2f})" if target else "")
            for what, ratio, target in zip(("start", "memory"), ratios, targets)))


if __name__ == "__main__":
    main()
