"""Shared harness of the Wine tests: a private Wine prefix and locale made once per test run and
architecture, an Xvfb display per test case, the program started under Wine (the x86_64 build
natively, the i686 release with 32-bit Wine under qemu-i386). The display, its X11 tools, the
waits and the report are the shared ones of tests/tools (desktop.py, checks.py); expected values
come from the build (build_values.py). The same cases run against both builds (--arch).

Every test is a script of named cases (main(), --only to pick some); a failed check ends its
case. Whatever a case starts (Xvfb, Wine processes) is ended in `finally` blocks, also when a
check fails."""
import argparse
import contextlib
import os
import re
import signal
import shutil
import subprocess
import sys
import tempfile

WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
# Wine's diagnostics on demand, for a rerun that must show why Wine failed:
# ZORVIK_WINE_DEBUG=CHANNELS (a WINEDEBUG value, e.g. "err+all" or "+seh,+menu") runs Wine with
# WINEDEBUG=CHANNELS and keeps its standard error (the program's, the probes' and the prefix's
# set-up's) on the test's own standard error, which ctest --output-on-failure shows. Unset, Wine
# runs with WINEDEBUG=-all and its standard error is dropped. A case that reads a trace of its own
# (stderr= and WINEDEBUG in extra_env) keeps its own.
WINE_DEBUG = os.environ.get("ZORVIK_WINE_DEBUG", "")


def wine_stderr():
    """Where Wine's standard error goes: the test's own when ZORVIK_WINE_DEBUG asks, else
    nowhere."""
    return None if WINE_DEBUG else subprocess.DEVNULL


HERE = os.path.dirname(os.path.abspath(__file__))
EMULATION_SETUP = os.path.join(HERE, "..", "..", "scripts", "setup-i386-emulation.sh")
# What CTest takes as "skipped" (SKIP_RETURN_CODE in CMakeLists.txt).
SKIP_CODE = 77

sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import checks  # noqa: E402
from build_values import HEIGHT, TEXTS, TITLE, WIDTH  # noqa: E402,F401  (re-exported to the tests)
from build_values import MENU_ROWS  # noqa: E402
from checks import Failure, check  # noqa: E402,F401  (re-exported to the tests)
from desktop import Display  # noqa: E402,F401  (re-exported to the tests)


class Arch:
    """How Wine runs a build of one architecture. Both use a 64-bit prefix made by wine64. The
    i686 build needs the 32-bit loader, which runs under qemu-i386 on a kernel without 32-bit
    code; it finds its own way (WINELOADER would send it to the 64-bit loader). A crash there
    must not start winedbg, which can hang under emulation."""

    def __init__(self, name):
        if name not in ("x86_64", "i686"):
            raise ValueError("unknown architecture %r" % name)
        self.name = name
        self.emulated = name == "i686"
        self.loader = "/usr/lib/wine/wine" if self.emulated else WINE64
        self.env = {} if self.emulated else {"WINELOADER": WINE64}
        self.dll_overrides = ["winedbg.exe=d"] if self.emulated else []

    def unavailable(self):
        """None when this architecture can run here, else the one-line reason why not."""
        if not self.emulated:
            return None
        try:
            done = subprocess.run(["bash", EMULATION_SETUP, "--check"], capture_output=True,
                                  text=True, timeout=120)
        except subprocess.TimeoutExpired:
            return "i386 emulation check did not answer within 120 s"
        if done.returncode == 0:
            return None
        lines = done.stderr.strip().splitlines()
        return lines[-1] if lines else "i386 emulation check failed (%d)" % done.returncode

    def skip_if_unavailable(self):
        """Ends the script with SKIP_CODE, the reason on its own line, when the machine cannot
        run this architecture; a skip is never reported as a pass."""
        reason = self.unavailable()
        if reason:
            print("SKIPPED: the %s build cannot run on this machine: %s" % (self.name, reason),
                  flush=True)
            sys.exit(SKIP_CODE)


def merge_dll_overrides(*lists):
    return ";".join(item for items in lists for item in items if item)


# Wine starts and redraws more slowly than a native program: its waits are longer.
def expect(probe, what, timeout=15.0):
    return checks.expect(probe, what, timeout, interval=0.1)


def wait_for(probe, what, timeout=15.0, interval=0.1):
    return checks.wait_for(probe, what, timeout, interval)


class WineEnv:
    """The prefix, locale and browser-capture script shared by the cases of one test run. They
    live under `root` (in the build directory); `setup()` makes them, `cleanup()` ends the
    prefix's wineserver."""

    def __init__(self, root, arch):
        self.arch = arch
        self.loader = arch.loader
        self.root = os.path.abspath(root)
        self.prefix = os.path.join(self.root, "prefix")
        self.locales = os.path.join(self.root, "locale")
        self.capture_script = os.path.join(self.root, "capture-browser.sh")

    def base_env(self, display=None, chinese=True):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "WINE"))}
        env.update(WINEPREFIX=self.prefix, WINEDEBUG=WINE_DEBUG or "-all", LOCPATH=self.locales,
                   **self.arch.env)
        if self.arch.dll_overrides:
            env["WINEDLLOVERRIDES"] = merge_dll_overrides(self.arch.dll_overrides)
        env.pop("http_proxy", None)
        env["LANG"] = "zh_CN.UTF-8" if chinese else "C.UTF-8"
        if chinese:
            env["LC_ALL"] = "zh_CN.UTF-8"
        if display:
            env["DISPLAY"] = display
        else:
            env.pop("DISPLAY", None)
        return env

    def setup(self):
        os.makedirs(self.root, exist_ok=True)
        self.cleanup()
        shutil.rmtree(self.prefix, ignore_errors=True)
        os.makedirs(self.locales, exist_ok=True)
        if not os.path.isdir(os.path.join(self.locales, "zh_CN.UTF-8")):
            # localedef warns about some entries yet writes a usable locale; judge by the result.
            subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8",
                            os.path.join(self.locales, "zh_CN.UTF-8")],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check(os.path.isdir(os.path.join(self.locales, "zh_CN.UTF-8")), "zh_CN.UTF-8 locale built")
        with open(self.capture_script, "w") as f:
            f.write('#!/bin/sh\n# Stands in for the default browser: records what it was given.\n'
                    'printf "%s\\n" "$@" >> "${ZORVIK_TEST_BROWSER_LOG:-/dev/null}"\n')
        os.chmod(self.capture_script, 0o755)
        with Display() as display:
            env = self.base_env(display.name)
            # No Mono or Gecko packages here: keep wineboot from offering to download them.
            # The prefix is made by wine64 for both architectures (a 64-bit prefix also runs
            # 32-bit programs). With the 32-bit Wine installed it sets up both halves, the 32-bit
            # one under emulation, so no crash there may start the debugger.
            env["WINELOADER"] = WINE64
            boot_env = dict(env, WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d")
            subprocess.run([WINE64, "wineboot", "-i"], env=boot_env, check=True, timeout=180,
                           stdout=subprocess.DEVNULL, stderr=wine_stderr())
            # Without a window manager Wine must place the X windows itself ("unmanaged"): then
            # the X window is exactly the Windows window, frame included.
            self.reg_add(env, r"HKCU\Software\Wine\X11 Driver", "Managed", "N")
            self.reg_add(env, r"HKCU\Software\Wine\WineBrowser", "Browsers", self.capture_script)
            self.wait_idle(env)

    def reg_add(self, env, key, name, value):
        subprocess.run([WINE64, "reg", "add", key, "/v", name, "/d", value, "/f"], env=env,
                       check=True, timeout=60, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def wait_idle(self, env, timeout=30):
        """Waits until every Wine process of the prefix has gone (wineserver -w)."""
        try:
            subprocess.run([WINESERVER, "-w"], env=env, timeout=timeout)
        except subprocess.TimeoutExpired:
            self.cleanup()

    def cleanup(self):
        if os.path.isdir(self.prefix):
            env = self.base_env()
            subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)


class Program:
    """zorvik.exe under Wine on a display. `exit_code()` waits for its end. Wine's standard error
    goes to `stderr` (a file) when given, else as wine_stderr() says."""

    def __init__(self, wine_env, display, exe, cwd=None, chinese=True, extra_env=None,
                 stderr=None):
        env = wine_env.base_env(display.name, chinese)
        extra_env = dict(extra_env or {})
        if "WINEDLLOVERRIDES" in extra_env:
            extra_env["WINEDLLOVERRIDES"] = merge_dll_overrides(
                wine_env.arch.dll_overrides, [extra_env["WINEDLLOVERRIDES"]])
        env.update(extra_env)
        self.env = env
        self.wine_env = wine_env
        self.exe = exe
        self.process = subprocess.Popen([wine_env.loader, exe], env=env,
                                        cwd=cwd or os.path.dirname(exe), stdout=subprocess.DEVNULL,
                                        stderr=stderr or wine_stderr(),
                                        start_new_session=True)

    def exit_code(self, timeout=15):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %ss" % timeout)

    def running(self):
        return self.process.poll() is None

    def probe(self, *args):
        """Runs the Windows test helper (probe.c) beside the program; returns (rc, stdout)."""
        done = subprocess.run([self.wine_env.loader, PROBE, *args], env=self.env,
                              stdout=subprocess.PIPE, stderr=wine_stderr(), timeout=30)
        return done.returncode, done.stdout.decode("utf-8", "replace")

    def main_window(self, display, timeout=20):
        return wait_for(lambda: display.search(name=TITLE), "the main window", timeout)[0]

    def press(self, display, keys):
        """Sends keys to the main window; the caller checks their effect."""
        display.send_keys(self.main_window(display), keys)

    def stop(self):
        """Ends the program if it is still there and waits until the prefix is idle again."""
        if self.process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
            self.wine_env.cleanup()
        self.wine_env.wait_idle(self.env)


PROBE = None  # path of probe.exe, set by main()


class Case:
    """What a test case gets: the shared Wine state, the program, where to put artifacts."""

    def __init__(self, wine_env, exe, artifacts):
        self.wine_env, self.exe, self.artifacts = wine_env, exe, artifacts
        self.arch = wine_env.arch


def arguments(description="", extra=None):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--arch", default="x86_64", choices=("x86_64", "i686"),
                        help="architecture of the build under test")
    parser.add_argument("--state", required=True, help="directory made by wine_env.py setup")
    if extra:
        extra(parser)
    return parser.parse_args()


def main(cases):
    """Runs the script's named cases (name, function(Case)[, architectures]) in order; a case
    that names architectures runs only for those. Exit code 1 if any failed; SKIP_CODE when the
    machine cannot run the build's architecture."""
    global PROBE

    def files(parser):
        parser.add_argument("--exe", required=True, help="zorvik.exe of that architecture")
        parser.add_argument("--probe", required=True, help="the helper of that architecture")
        parser.add_argument("--artifacts", required=True, help="where screenshots go")
        checks.only_option(parser)
    args = arguments(extra=files)
    arch = Arch(args.arch)
    arch.skip_if_unavailable()
    for path in (args.exe, args.probe):
        if not os.path.isfile(path):
            sys.exit("missing %s: build the Windows presets (and this test tree) first" % path)
    PROBE = os.path.abspath(args.probe)
    case_args = Case(WineEnv(args.state, arch), os.path.abspath(args.exe),
                     os.path.abspath(args.artifacts))
    print("build under test: %s (%s)" % (case_args.exe, arch.name), flush=True)
    checks.run_cases([(name, lambda case=case: case(case_args),
                       "not a case of the %s build" % arch.name
                       if only_for and arch.name not in only_for[0] else None)
                      for name, case, *only_for in cases], args.only)


class TrayHost:
    """trayer, an XEmbed notification area, at the top right of a display. Wine docks the
    program's tray icon in it as a small X window of explorer.exe."""

    def __init__(self, display):
        self.display = display
        self.process = None

    def __enter__(self):
        # A panel of one fixed size. Sized by request it grows from 2 to 22 pixels when the icon
        # docks, and now and then Wine keeps the panel's size from before in its stand-in window
        # for it (2 pixels at x=1022): Wine then believes the icon is elsewhere, the pointer over
        # it is outside the icon for Wine, and no tooltip ever comes (4 of 29 runs).
        # trayer's own messages are kept so that a panel that never comes can say why.
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
             "--width", "24", "--height", "24", "--expand", "false"],
            env=dict(os.environ, DISPLAY=self.display.name), stdout=self.log,
            stderr=subprocess.STDOUT)
        try:
            self.panel = wait_for(
                lambda: self.display.search(name="panel", only_visible=False)
                or self.process.poll() is not None, "trayer's panel")
            if self.process.poll() is not None:
                raise Failure("trayer ended with %s before showing its panel" %
                              self.process.returncode)
            self.panel = self.panel[0]
        except Failure as e:
            self.log.seek(0)
            said = self.log.read().decode("utf-8", "replace").strip().splitlines()[-3:]
            self.__exit__()
            raise Failure("%s; trayer said: %s" % (e, " | ".join(said) or "nothing"))
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()

    def icons(self):
        """Screen rectangles (x, y, width, height) of the icons docked in the panel."""
        found = []
        tree = self.display.run("xwininfo", "-tree", "-id", str(self.panel), check=False)
        for line in tree.splitlines():
            if '("explorer.exe"' not in line:
                continue
            # "...  20x22+0+0  +1003+1": size, offset in the parent, absolute place.
            match = re.search(r"(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$", line)
            if match:
                width, height, x, y = (int(v) for v in match.groups())
                found.append((x, y, width, height))
        return found

    def icon_centre(self, timeout=15):
        x, y, width, height = wait_for(self.icons, "the tray icon in the panel", timeout)[0]
        return x + width // 2, y + height // 2


def menu_rows(probe_output):
    """The open pop-up menu as `probe menu` read it inside the program: its (left, top, right,
    bottom) and its rows top to bottom, dicts of id, kind ("command" or "separator"), caption and
    y (the row's middle on screen). None when no menu was read."""
    lines = probe_output.splitlines()
    if not lines or not lines[0].startswith("rect "):
        return None
    rect = tuple(int(v) for v in lines[0].split()[1:])
    rows = []
    for line in lines[1:]:
        fields = line.split(" ", 8)
        if fields[0] != "row" or fields[3] not in ("string", "separator"):
            continue
        top, bottom = int(fields[5]), int(fields[7])
        rows.append({"id": int(fields[2]),
                     "kind": "separator" if fields[3] == "separator" else "command",
                     "caption": fields[8] if len(fields) > 8 else "", "y": (top + bottom) // 2})
    return rect, rows


def expected_menu_rows():
    """The rows the build's menu table says the menu holds, in the form menu_rows() reads."""
    return [(row["id"], row["kind"], "" if row["kind"] == "separator" else row["caption"])
            for row in MENU_ROWS]


def shown_menu_rows(rows):
    return [(row["id"], row["kind"], row["caption"]) for row in rows]
