#!/usr/bin/env python3
"""The Windows installer (NSIS, 32-bit) as a user runs it, silently, under Wine with the i686
emulation, in the i686 Wine tests' prefix:
  - `setup.exe /S` ends with 0 and adds exactly the program and its uninstaller under Program
    Files and one Start-menu shortcut: no Startup shortcut (that choice is off by default) and
    no registry value naming the program;
  - the Start-menu shortcut, opened as the shell opens it, starts the installed program, whose
    window appears with its title (screenshot in the artifacts folder); Esc ends it;
  - `uninstall.exe /S` removes every file and folder the installer added (what the browser
    component keeps per user from the program's run is Windows' own and stays).
Wine's desktop integration (winemenubuilder) is switched off so nothing reaches this machine's
own menus. Skipped, with the reason on its own line, when the machine cannot emulate i686.
Usage: test_windows_installer.py --state DIR --installer SETUP.EXE --artifacts DIR"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winetest  # noqa: E402
from checks import run_test  # noqa: E402
from winetest import Display, WineEnv, check, expect  # noqa: E402

# Where NSIS's $PROGRAMFILES and the all-users Start menu are in a 64-bit Wine prefix for a
# 32-bit installer.
INSTALL_DIR = "drive_c/Program Files (x86)/Zorvik"
PROGRAMS = "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
ADDED = {INSTALL_DIR + "/zorvik.exe", INSTALL_DIR + "/uninstall.exe", PROGRAMS + "/Zorvik.lnk"}


def snapshot(prefix):
    """Every file and folder under drive_c, except the temporary folders the installer and
    uninstaller use and clear."""
    found = set()
    root = os.path.join(prefix, "drive_c")
    for folder, dirs, names in os.walk(root):
        rel = os.path.relpath(folder, prefix)
        if "/Temp" in rel or "/temp" in rel:
            continue
        found.update(os.path.join(rel, name) for name in dirs + names)
    return found


def registry_mentions(prefix):
    hits = []
    for name in ("system.reg", "user.reg", "userdef.reg"):
        path = os.path.join(prefix, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                hits += [f"{name}: {line.strip()}" for line in f if "zorvik" in line.lower()]
    return hits


def run_wine(wine_env, env, *args, timeout=180):
    done = subprocess.run([wine_env.loader, *args], env=env, capture_output=True, timeout=timeout)
    wine_env.wait_idle(env, timeout=timeout)
    return done.returncode


def main():
    def extra(parser):
        parser.add_argument("--installer", required=True)
        parser.add_argument("--artifacts", required=True)
    args = winetest.arguments(extra=extra)
    arch = winetest.Arch(args.arch)
    check(arch.name == "i686", "the installer is a 32-bit program: run with --arch i686")
    arch.skip_if_unavailable()
    installer = os.path.abspath(args.installer)
    check(os.path.isfile(installer), f"{installer} exists (scripts/package.sh makes it)")
    wine_env = WineEnv(args.state, arch)
    prefix = wine_env.prefix
    check(not os.path.exists(os.path.join(prefix, INSTALL_DIR)),
          "the prefix holds no earlier installation")

    with Display() as display:
        env = wine_env.base_env(display.name)
        env["WINEDLLOVERRIDES"] = winetest.merge_dll_overrides(
            arch.dll_overrides, ["winemenubuilder.exe=d"])
        before = snapshot(prefix)
        try:
            rc = run_wine(wine_env, env, installer, "/S")
            check(rc == 0, f"setup.exe /S ended with 0 (got {rc})")
            added = snapshot(prefix) - before
            folders = {INSTALL_DIR}
            check(added == ADDED | folders,
                  "it added exactly: %s (got %s)" % (", ".join(sorted(ADDED)),
                                                     ", ".join(sorted(added))))
            check(not os.path.exists(os.path.join(prefix, PROGRAMS, "Startup", "Zorvik.lnk")),
                  "no Startup shortcut: starting with Windows is off by default")
            mentions = registry_mentions(prefix)
            check(not mentions, "no registry value names the program (%s)"
                  % ("; ".join(mentions[:3]) or "none"))
            with open(os.path.join(prefix, PROGRAMS, "Zorvik.lnk"), "rb") as f:
                link = f.read()
            check(b"Zorvik\\zorvik.exe" in link or "Zorvik\\zorvik.exe".encode("utf-16-le")
                  in link, "the shortcut points at the installed zorvik.exe")
            size = os.path.getsize(os.path.join(prefix, INSTALL_DIR, "zorvik.exe"))
            check(size > 0, f"the installed zorvik.exe has {size} bytes")

            # Open the shortcut as the shell does when it is clicked.
            shortcut = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Zorvik.lnk"
            starter = subprocess.Popen([wine_env.loader, "start", shortcut], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
            try:
                window = expect(lambda: display.search(name=winetest.TITLE),
                                "the shortcut starts the installed program: window %r"
                                % winetest.TITLE, timeout=60)[0]
                check(display.title(window) == winetest.TITLE,
                      f"_NET_WM_NAME is {display.title(window)!r}")
                display.screenshot(os.path.join(os.path.abspath(args.artifacts),
                                                "installed-from-start-menu.png"))
                display.run("xdotool", "key", "--window", str(window), "Escape", check=False)
                expect(lambda: not display.search(name=winetest.TITLE), "Esc closes it",
                       timeout=30)
            finally:
                starter.wait(timeout=60)
                wine_env.wait_idle(env, timeout=60)
            # What the run itself left (the browser component's per-user data) is Windows' own,
            # not the installer's.
            run_left = snapshot(prefix) - before - added
            print("the program's run added:", ", ".join(sorted(run_left)) or "nothing")

            uninstaller = "C:\\Program Files (x86)\\Zorvik\\uninstall.exe"
            rc = run_wine(wine_env, env, uninstaller, "/S")
            check(rc == 0, f"uninstall.exe /S ended with 0 (got {rc})")
            left = snapshot(prefix) - before - run_left
            check(not left, "the uninstaller removed everything the installer added (left: %s)"
                  % (", ".join(sorted(left)) or "none"))
        finally:
            wine_env.wait_idle(env, timeout=60)


if __name__ == "__main__":
    run_test(main)
