"""The one way integration test scripts check, wait and report.

A failed check raises Failure; a passed one prints "ok: ..." so a run shows what it verified.
Waiting is wait_for() (or expect(), which also reports): it polls until a probe holds and raises
a Failure that names what was awaited when it does not. A script is a list of named cases run by
run_cases(): each case prints "== name", its checks and its time; a failed case is reported as
"FAIL: name - why" and the next case still runs; the script ends with exit code 1 if any failed.
`--only TEXT` runs the cases whose name contains TEXT."""
import argparse
import sys
import time


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what, flush=True)


def wait_for(probe, what, timeout=10.0, interval=0.05):
    """Calls probe() until it returns something truthy, and returns that; raises Failure after
    timeout seconds. A probe may raise Failure itself to stop waiting early (the program ended)."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %gs waiting for %s" % (timeout, what))
        time.sleep(interval)


def expect(probe, what, timeout=10.0, interval=0.05):
    """A check of something that takes a moment: waits for probe() to hold, then reports it."""
    value = wait_for(probe, what, timeout, interval)
    print("ok:", what, flush=True)
    return value


def only_option(parser):
    parser.add_argument("--only", help="run only the cases whose name contains this")


def run_cases(cases, only=None):
    """Runs (name, function[, skip reason]) cases in order: function() with no arguments. A case
    with a skip reason other than None is listed, not run. Exits with 1 if any case failed."""
    failed = []
    ran = 0
    for name, case, *skip in cases:
        if only and only not in name:
            continue
        if skip and skip[0]:
            print("== %s: %s" % (name, skip[0]), flush=True)
            continue
        print("== " + name, flush=True)
        started = time.monotonic()
        ran += 1
        try:
            case()
        except Failure as failure:
            print("FAIL: %s - %s" % (name, failure), flush=True)
            failed.append(name)
        print("   (%.1f s)" % (time.monotonic() - started), flush=True)
    if only and not ran:
        print("FAIL: no case matches --only %r" % only, flush=True)
        sys.exit(1)
    if failed:
        print("failed cases:", ", ".join(failed), flush=True)
        sys.exit(1)
    print("passed", flush=True)


def run_test(main, *args):
    """A script of a single case: main(*args), named after the script, with --only accepted so
    that every script takes the same options."""
    parser = argparse.ArgumentParser(add_help=False)
    only_option(parser)
    known, _ = parser.parse_known_args()
    name = main.__module__ if main.__module__ != "__main__" else sys.argv[0].rsplit("/", 1)[-1]
    run_cases([(name, lambda: main(*args))], known.only)
