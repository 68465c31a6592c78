#!/usr/bin/env python3
"""The Windows installer (NSIS, 32-bit) as a user runs it, silently, under Wine with the i686
emulation, in the i686 Wine tests' prefix. For each case of FOLDERS (the default folder, and one
chosen with /D=):
  - `setup.exe /S` ends with 0 and adds exactly the program and its uninstaller in the folder and
    one Start-menu shortcut: no Startup shortcut (that choice is off by default);
  - it registers the program in the list of installed programs: the uninstall key, read back with
    `wine reg query`, holds every field of FIELDS, and `wine uninstaller --list` shows it; no other
    registry key names the program;
  - in the default folder, the Start-menu shortcut, opened as the shell opens it, starts the
    installed program, whose window appears with its title (screenshot in the artifacts folder);
    Esc ends it, and it has written no registry value;
  - `setup.exe /S` again (without /D=) upgrades in place: the same files in the same folder, one
    shortcut, one entry;
  - the entry's quiet uninstall command removes every file, folder, shortcut and key the installer
    added (what the browser component keeps per user from the program's run is Windows' own and
    stays).
Wine's desktop integration (winemenubuilder) is switched off so nothing reaches this machine's
own menus. Skipped, with the reason on its own line, when the machine cannot emulate i686.
Usage: test_windows_installer.py --state DIR --installer SETUP.EXE --version VERSION
       --artifacts DIR"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winetest  # noqa: E402
from build_values import HOME_URL  # noqa: E402
from checks import run_test  # noqa: E402
from winetest import Display, WineEnv, check, expect  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                      "windows", "zorvik.nsi")
# Where NSIS's $PROGRAMFILES and the all-users Start menu are in a 64-bit Wine prefix for a
# 32-bit installer, and the folder the second case chooses (in a folder that exists: one the
# installer makes on the way stays, as it is not the program's).
FOLDERS = {"default folder": (None, "drive_c/Program Files (x86)/Zorvik"),
           "chosen folder": ("C:\\Zorvik", "drive_c/Zorvik")}
PROGRAMS = "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
SHORTCUT = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Zorvik.lnk"
# The 32-bit installer writes to the 32-bit registry view (Wow6432Node on 64-bit Windows).
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
KEY = UNINSTALL + r"\Zorvik"


def publisher():
    """The publisher as the installer script defines it, once."""
    with open(SCRIPT, encoding="utf-8") as f:
        return re.search(r'^!define PUBLISHER "(.+)"$', f.read(), re.M).group(1)


def fields(folder, version):
    """The uninstall entry's values, (type, data), for a copy installed in `folder`."""
    uninstaller = folder + "\\uninstall.exe"
    site = HOME_URL + "/"
    return {"DisplayName": ("REG_SZ", "Zorvik"),
            "DisplayIcon": ("REG_SZ", folder + "\\zorvik.exe"),
            "DisplayVersion": ("REG_SZ", version),
            "Publisher": ("REG_SZ", publisher()),
            "InstallLocation": ("REG_SZ", folder),
            "UninstallString": ("REG_SZ", f'"{uninstaller}"'),
            "QuietUninstallString": ("REG_SZ", f'"{uninstaller}" /S'),
            "URLInfoAbout": ("REG_SZ", site),
            "HelpLink": ("REG_SZ", site),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1")}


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


def keys_naming_program(prefix):
    """The registry keys, as the prefix's .reg files store them, whose name or values mention
    zorvik."""
    keys = set()
    for name in ("system.reg", "user.reg", "userdef.reg"):
        path = os.path.join(prefix, name)
        if not os.path.exists(path):
            continue
        key = None
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("["):
                    key = line[1:line.index("]")]
                if "zorvik" in line.lower():
                    keys.add(f"{name}: {key}")
    return keys


class Prefix:
    """The Wine commands of one prefix on one display."""

    def __init__(self, wine_env, env):
        self.wine_env, self.env = wine_env, env

    def run(self, *args, timeout=180):
        done = subprocess.run([self.wine_env.loader, *args], env=self.env, capture_output=True,
                              timeout=timeout)
        self.wine_env.wait_idle(self.env, timeout=timeout)
        return done.returncode

    def tool(self, *args):
        """A Wine tool's output (the 64-bit one: no emulation needed to read the registry). Wine
        writes it in the locale's code page, 936 in the prefix's Chinese locale."""
        env = dict(self.env, WINELOADER=winetest.WINE64)
        done = subprocess.run([winetest.WINE64, *args], env=env, capture_output=True, timeout=120)
        return done.returncode, done.stdout.decode("gbk", errors="replace")

    def entry(self):
        """The uninstall key's values {name: (type, data)}, or None when there is no key."""
        rc, out = self.tool("reg", "query", KEY, "/reg:32")
        if rc != 0:
            return None
        values = {}
        for line in out.splitlines():
            match = re.match(r"^\s+(\S+)\s+(REG_\w+)\s+(.*?)\s*$", line)
            if match:
                values[match.group(1)] = (match.group(2), match.group(3))
        return values

    def listed(self):
        """The names `uninstaller --list` shows that say Zorvik."""
        _, out = self.tool("uninstaller", "--list")
        return [line for line in out.splitlines() if "Zorvik" in line]


def check_installed(prefix, wine_env, folder_win, folder, version):
    root = wine_env.prefix
    entry = prefix.entry()
    check(entry is not None, f"reg query {KEY} /reg:32 finds the uninstall key")
    for name, value in fields(folder_win, version).items():
        check(entry.get(name) == value,
              f"{name} is {value[1]!r} ({value[0]}; got {entry.get(name)})")
    size = sum(os.path.getsize(os.path.join(root, folder, name))
               for name in ("zorvik.exe", "uninstall.exe"))
    kind, data = entry.get("EstimatedSize", ("none", "0"))
    estimated = int(data, 16) if kind == "REG_DWORD" else -1
    check(abs(estimated - size / 1024) <= 1,
          f"EstimatedSize is {estimated} KB, the two files' {size / 1024:.1f} KB")
    listed = prefix.listed()
    check(len(listed) == 1, f"uninstaller --list shows Zorvik once ({listed})")
    keys = keys_naming_program(root)
    check(len(keys) == 1 and next(iter(keys)).endswith(r"\\Uninstall\\Zorvik"),
          "only the uninstall key names the program (%s)" % "; ".join(sorted(keys)))
    shortcuts = [n for n in os.listdir(os.path.join(root, PROGRAMS)) if n.endswith(".lnk")]
    check(shortcuts == ["Zorvik.lnk"], f"one Start-menu shortcut ({shortcuts})")
    check(not os.path.exists(os.path.join(root, PROGRAMS, "Startup", "Zorvik.lnk")),
          "no Startup shortcut: starting with Windows is off by default")
    with open(os.path.join(root, PROGRAMS, "Zorvik.lnk"), "rb") as f:
        link = f.read()
    target = folder_win + "\\zorvik.exe"
    check(target.encode() in link or target.encode("utf-16-le") in link,
          f"the shortcut points at {target}")


def start_from_shortcut(prefix, display, artifacts):
    """Opens the Start-menu shortcut as the shell does when it is clicked; the program's window
    appears, Esc ends it."""
    starter = subprocess.Popen([prefix.wine_env.loader, "start", SHORTCUT], env=prefix.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        window = expect(lambda: display.search(name=winetest.TITLE),
                        "the shortcut starts the installed program: window %r" % winetest.TITLE,
                        timeout=60)[0]
        check(display.title(window) == winetest.TITLE,
              f"_NET_WM_NAME is {display.title(window)!r}")
        display.screenshot(os.path.join(os.path.abspath(artifacts),
                                        "installed-from-start-menu.png"))
        display.run("xdotool", "key", "--window", str(window), "Escape", check=False)
        expect(lambda: not display.search(name=winetest.TITLE), "Esc closes it", timeout=30)
    finally:
        starter.wait(timeout=60)
        prefix.wine_env.wait_idle(prefix.env, timeout=60)


def install_and_remove(prefix, display, installer, case, version, artifacts):
    chosen, folder = FOLDERS[case]
    folder_win = chosen or "C:\\Program Files (x86)\\Zorvik"
    root = prefix.wine_env.prefix
    print(f"--- {case}: {folder_win}", flush=True)
    check(not os.path.exists(os.path.join(root, folder)),
          "the prefix holds no earlier installation")
    before = snapshot(root)
    rc = prefix.run(installer, "/S", *([f"/D={chosen}"] if chosen else []))
    check(rc == 0, f"setup.exe /S ended with 0 (got {rc})")
    added = snapshot(root) - before
    expected = {folder, folder + "/zorvik.exe", folder + "/uninstall.exe",
                PROGRAMS + "/Zorvik.lnk"}
    check(added == expected, "it added exactly: %s (got %s)"
          % (", ".join(sorted(expected)), ", ".join(sorted(added))))
    check_installed(prefix, prefix.wine_env, folder_win, folder, version)

    run_left = set()
    if not chosen:
        start_from_shortcut(prefix, display, artifacts)
        # What the run itself left (the browser component's per-user data) is Windows' own, not
        # the installer's; the program's registry stays untouched.
        run_left = snapshot(root) - before - added
        print("the program's run added:", ", ".join(sorted(run_left)) or "nothing")

    # Again, as an upgrade does: the installed folder is found through the entry.
    rc = prefix.run(installer, "/S")
    check(rc == 0, f"setup.exe /S over the installed copy ended with 0 (got {rc})")
    again = snapshot(root) - before - run_left
    check(again == added, "installed again in place: the same files (extra: %s; missing: %s)"
          % (", ".join(sorted(again - added)) or "none",
             ", ".join(sorted(added - again)) or "none"))
    check_installed(prefix, prefix.wine_env, folder_win, folder, version)

    quiet = prefix.entry()["QuietUninstallString"][1]
    command = re.fullmatch(r'"([^"]+)" (/S)', quiet)
    check(command is not None, f"the quiet uninstall command is a quoted path and /S ({quiet})")
    rc = prefix.run(command.group(1), command.group(2))
    check(rc == 0, f"{quiet} ended with 0 (got {rc})")
    left = snapshot(root) - before - run_left
    check(not left, "the uninstaller removed every file and folder the installer added (left: %s)"
          % (", ".join(sorted(left)) or "none"))
    check(prefix.entry() is None, "the uninstall key is gone")
    check(not prefix.listed(), "uninstaller --list no longer shows Zorvik")
    keys = keys_naming_program(root)
    check(not keys, "no registry key names the program (%s)" % ("; ".join(sorted(keys)) or "none"))


def main():
    def extra(parser):
        parser.add_argument("--installer", required=True)
        parser.add_argument("--version", required=True)
        parser.add_argument("--artifacts", required=True)
    args = winetest.arguments(extra=extra)
    arch = winetest.Arch(args.arch)
    check(arch.name == "i686", "the installer is a 32-bit program: run with --arch i686")
    arch.skip_if_unavailable()
    installer = os.path.abspath(args.installer)
    check(os.path.isfile(installer), f"{installer} exists (scripts/package.sh makes it)")
    wine_env = WineEnv(args.state, arch)

    with Display() as display:
        env = wine_env.base_env(display.name)
        env["WINEDLLOVERRIDES"] = winetest.merge_dll_overrides(
            arch.dll_overrides, ["winemenubuilder.exe=d"])
        prefix = Prefix(wine_env, env)
        try:
            for case in FOLDERS:
                install_and_remove(prefix, display, installer, case, args.version,
                                   args.artifacts)
        finally:
            wine_env.wait_idle(env, timeout=60)


if __name__ == "__main__":
    run_test(main)
