#!/usr/bin/env python3
"""The Windows installer (NSIS, 32-bit) as a user runs it, silently, under Wine with the i686
emulation, in the i686 Wine tests' prefix. For each case of FOLDERS (the default folder, one
chosen with /D=, one chosen in a folder that does not exist yet):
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
    stays);
  - in a folder chosen with /D= whose parent the installer made, the uninstaller removes that
    parent too; a Startup shortcut of an earlier install is gone after an upgrade that did not
    ask for it.
With the program running (RUNNING, a table): a silent upgrade with one or two running copies ends
each with 0, by its own close, and installs the new file (a marker appended to the old one is
gone), one entry and one shortcut; a silent removal with a running copy ends it and leaves nothing.
A copy that will not close (STUCK: stand-ins run by installer_probe.exe, one a window of the
program's class that ignores WM_CLOSE, one a process holding the program file open): silent
install and removal end non-zero and leave the installation as it was. Interactively, driven with
the keyboard through the pages: the message box asks in Chinese, the setup's language; OK closes
the copy and upgrades, and the finish page's "run Zorvik" starts the program through the shell
(its parent is explorer.exe, not the setup; the tokens' elevation is compared where Wine gives
the setup an elevated one); Cancel ends with 1 and changes nothing.
Wine's desktop integration (winemenubuilder) is switched off so nothing reaches this machine's
own menus. Skipped, with the reason on its own line, when the machine cannot emulate i686.
Usage: test_windows_installer.py --state DIR --installer SETUP.EXE --version VERSION
       --probe INSTALLER_PROBE.EXE --artifacts DIR [--only TEXT]"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winetest  # noqa: E402
from build_values import HOME_URL, WINDOW_CLASS  # noqa: E402
from checks import only_option, run_cases  # noqa: E402
from winetest import Display, Failure, WineEnv, check, expect  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                      "windows", "zorvik.nsi")
# Where NSIS's $PROGRAMFILES and the all-users Start menu are in a 64-bit Wine prefix for a
# 32-bit installer, and the folders the other cases choose with /D=: one in a folder that exists,
# one whose parent the installer makes (and the uninstaller removes again, when empty). Each:
# (/D= folder or None, the folder in the prefix, the folders above it that the installer makes).
FOLDERS = {"default folder": (None, "drive_c/Program Files (x86)/Zorvik", []),
           "chosen folder": ("C:\\Zorvik", "drive_c/Zorvik", []),
           "chosen folder in a new folder": ("C:\\Apps\\Zorvik", "drive_c/Apps/Zorvik",
                                             ["drive_c/Apps"])}
INSTALLED = "drive_c/Program Files (x86)/Zorvik"
INSTALLED_WIN = "C:\\Program Files (x86)\\Zorvik"
# Appended to the installed program before an upgrade: the new file must not carry it.
MARKER = b"zorvik installer test: the old program file"
PROGRAMS = "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
# Spelled as Wine's prefix spells the folder (the prefix lives on a case-sensitive file system).
STARTUP = PROGRAMS + "/StartUp/Zorvik.lnk"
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

    def run(self, *args, timeout=180, idle=True):
        """Runs a Windows program to its end; its exit code. With idle, also waits until every
        process of the prefix has ended (not while a case keeps one running on purpose)."""
        # Its output is not read: a process it leaves (Wine's services) would hold a pipe open.
        done = subprocess.run([self.wine_env.loader, *args], env=self.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout)
        if idle:
            self.wine_env.wait_idle(self.env, timeout=timeout)
        return done.returncode

    def start(self, *args, stdin=subprocess.DEVNULL):
        """A Windows program started, not waited for."""
        return subprocess.Popen([self.wine_env.loader, *args], env=self.env, stdin=stdin,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                start_new_session=True)

    def probe(self, *args):
        """installer_probe.exe's output lines, or None when it found nothing."""
        done = subprocess.run([self.wine_env.loader, PROBE, *args], env=self.env,
                              capture_output=True, timeout=120)
        if done.returncode != 0:
            return None
        return done.stdout.decode("utf-8", "replace").replace("\r\n", "\n").splitlines()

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
    check(not os.path.exists(os.path.join(root, STARTUP)),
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
        display.send_keys(window, "Escape")
        expect(lambda: not display.search(name=winetest.TITLE), "Esc closes it", timeout=30)
    finally:
        starter.wait(timeout=60)
        prefix.wine_env.wait_idle(prefix.env, timeout=60)


def install_and_remove(prefix, display, installer, case, version, artifacts):
    chosen, folder, made = FOLDERS[case]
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
                PROGRAMS + "/Zorvik.lnk", *made}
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

    # Again, as an upgrade does: the installed folder is found through the entry. A Startup
    # shortcut an earlier install made, when starting with Windows was chosen, goes: this
    # install did not ask for it.
    shutil.copyfile(os.path.join(root, PROGRAMS, "Zorvik.lnk"), os.path.join(root, STARTUP))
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


PROBE = None  # installer_probe.exe, set by main()
LANGUAGE_FILE = "/usr/share/nsis/Contrib/Language files/SimpChinese.nsh"


def setup_texts():
    """The installer's own Chinese texts (LangString ... ${LANG_SIMPCHINESE}) as the script
    defines them, with NSIS's $\r$\n as line breaks, and $INSTDIR as the default folder."""
    with open(SCRIPT, encoding="utf-8") as f:
        found = re.findall(r'^LangString (\w+) \$\{LANG_SIMPCHINESE\} "(.*)"$', f.read(), re.M)
    return {name: text.replace("$\\r$\\n", "\n").replace("$INSTDIR", INSTALLED_WIN)
            for name, text in found}


def caption():
    """The installer window's and its message boxes' title: NSIS's Chinese "^SetupCaption"."""
    with open(LANGUAGE_FILE.replace(".nsh", ".nlf"), encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    return lines[lines.index("# ^SetupCaption") + 1].replace("$(^Name)", "Zorvik")


def mui_text(name):
    """A text of NSIS's Chinese Modern UI pages (the components and folder pages' titles, the
    finish page's "run Zorvik" check box) as its language file spells it."""
    with open(LANGUAGE_FILE, encoding="utf-8") as f:
        text = re.search(r'\b%s "(.*)"' % name, f.read()).group(1)
    return text.replace("$(^NameDA)", "Zorvik")


def installation(root):
    """The files and folders of an installation in the default folder and its shortcuts: what a
    case compares (a run of the program also adds the browser component's per-user data)."""
    return {path for path in snapshot(root)
            if path.startswith(INSTALLED) or path in (PROGRAMS + "/Zorvik.lnk", STARTUP)}


def program_file(root):
    with open(os.path.join(root, INSTALLED, "zorvik.exe"), "rb") as f:
        return f.read()


class RunningCopies:
    """Installed copies of the program running under Wine, each a process whose exit code is the
    program's."""

    def __init__(self, prefix, display):
        self.prefix, self.display = prefix, display
        self.copies = []

    def start(self, count):
        """Starts `count` more copies, each awaited until its window shows. A failure leaves the
        copies started so far in self.copies, for close() to end."""
        for _ in range(count):
            self.copies.append(self.prefix.start(INSTALLED_WIN + "\\zorvik.exe"))
            try:
                expect(lambda: len(self.display.search(name=winetest.TITLE)) == len(self.copies),
                       f"copy {len(self.copies)} of the installed program shows its window",
                       timeout=90)
            except Failure as failure:
                states = ["runs" if copy.poll() is None else f"ended with {copy.returncode}"
                          for copy in self.copies]
                raise Failure(f"{failure}; the copies: {', '.join(states)}")

    def check_ended(self, what):
        for number, copy in enumerate(self.copies, 1):
            try:
                rc = copy.wait(timeout=60)
            except subprocess.TimeoutExpired:
                rc = "still running"
            check(rc == 0, f"{what}: copy {number} ended by its own close, with 0 (got {rc})")

    def check_running(self, what):
        check(all(copy.poll() is None for copy in self.copies), f"{what}: the copies still run")

    def close(self):
        """Ends whatever is still running as a user does, with Esc in its window."""
        for window in self.display.search(name=winetest.TITLE):
            self.display.send_keys(window, "Escape")
        for copy in self.copies:
            try:
                copy.wait(timeout=60)
            except subprocess.TimeoutExpired:
                copy.kill()
                copy.wait()


def install_marked(prefix, installer):
    """A fresh silent install in the default folder, its program file then marked as old."""
    root = prefix.wine_env.prefix
    check(not os.path.exists(os.path.join(root, INSTALLED)),
          "the prefix holds no earlier installation")
    rc = prefix.run(installer, "/S")
    check(rc == 0, f"setup.exe /S ended with 0 (got {rc})")
    release = program_file(root)
    with open(os.path.join(root, INSTALLED, "zorvik.exe"), "ab") as f:
        f.write(MARKER)
    return release


def uninstall(prefix, idle=True):
    """uninstall.exe /S's own result. uninstall.exe itself is NSIS's stub: it starts a copy of
    itself from the temporary folder with _?=FOLDER and ends with 0 at once, whatever that copy
    does. The uninstaller's result is the copy's exit code, so the case runs the copy as the
    stub does and waits for it."""
    root = prefix.wine_env.prefix
    shutil.copyfile(os.path.join(root, INSTALLED, "uninstall.exe"),
                    os.path.join(root, "drive_c/windows/temp/zorvik-uninstall.exe"))
    try:
        return prefix.run(PROBE, "run", "C:\\windows\\temp\\zorvik-uninstall.exe /S _?="
                          + INSTALLED_WIN, idle=idle)
    finally:
        os.remove(os.path.join(root, "drive_c/windows/temp/zorvik-uninstall.exe"))


def remove_installed(prefix):
    """Removes the installation after a case, as the quiet uninstall command does."""
    root = prefix.wine_env.prefix
    if os.path.exists(os.path.join(root, INSTALLED, "uninstall.exe")):
        prefix.run(INSTALLED_WIN + "\\uninstall.exe", "/S")
    check(not os.path.exists(os.path.join(root, INSTALLED)), "the case's installation is removed")


# Silent runs with running copies: (what runs, how many copies).
RUNNING = {"upgrade with one running copy": ("install", 1),
           "upgrade with two running copies": ("install", 2),
           "uninstall with a running copy": ("uninstall", 1)}


def silent_with_running_copies(prefix, display, installer, version, case):
    action, count = RUNNING[case]
    root = prefix.wine_env.prefix
    # Whatever fails from here, the copies end and the installation goes, so that the next case
    # starts from an empty prefix rather than failing on this one's leftovers.
    copies = RunningCopies(prefix, display)
    try:
        release = install_marked(prefix, installer)
        installed = installation(root)
        copies.start(count)
        if action == "install":
            rc = prefix.run(installer, "/S")
            check(rc == 0, f"setup.exe /S with {count} running ended with 0 (got {rc})")
            copies.check_ended("the upgrade")
            new = program_file(root)
            check(MARKER not in new and new == release,
                  "the installed program file is the new one: the old file's marker is gone")
            check(installation(root) == installed,
                  "the same files and shortcut as before, nothing beside them")
            check_installed(prefix, prefix.wine_env, INSTALLED_WIN, INSTALLED, version)
        else:
            rc = uninstall(prefix)
            check(rc == 0, f"the uninstaller (/S) with a running copy ended with 0 (got {rc})")
            copies.check_ended("the removal")
            left = installation(root)
            check(not left, "no file, folder or shortcut of the program is left (left: %s)"
                  % (", ".join(sorted(left)) or "none"))
            check(prefix.entry() is None and not prefix.listed(), "the entry is gone")
    finally:
        copies.close()
        remove_installed(prefix)


# Copies that will not close, by stand-ins: (window class or "-", hold the program file).
STUCK = {"a window of the program's class that ignores WM_CLOSE": (WINDOW_CLASS, False),
         "a process holding the program file open": ("-", True)}


def silent_with_stuck_copy(prefix, display, installer, case):
    window_class, hold = STUCK[case]
    root = prefix.wine_env.prefix
    standin = None
    try:
        install_marked(prefix, installer)
        unchanged = (installation(root), program_file(root), prefix.entry())
        standin = prefix.start(PROBE, "standin", window_class,
                               INSTALLED_WIN + "\\zorvik.exe" if hold else "-",
                               stdin=subprocess.PIPE)
        check(standin.stdout.readline().strip() == b"ready", "the stand-in holds on")
        for what, run in (("setup.exe /S", lambda: prefix.run(installer, "/S", idle=False)),
                          ("the uninstaller (/S)", lambda: uninstall(prefix, idle=False))):
            started = time.monotonic()
            rc = run()
            check(rc not in (0, None), f"{what} ended with non-zero {rc} after "
                  f"{time.monotonic() - started:.0f} s")
            check((installation(root), program_file(root), prefix.entry()) == unchanged,
                  "the installation is unchanged: the same files, the old program file, the "
                  "same entry")
        check(standin.poll() is None, "the stand-in was not killed")
    finally:
        if standin is not None:
            standin.stdin.close()
            standin.wait(timeout=60)
        prefix.wine_env.wait_idle(prefix.env, timeout=60)
        remove_installed(prefix)


class Setup:
    """setup.exe run interactively and driven through its pages with the keyboard, as a user
    does; what its windows show is read with the probe."""

    def __init__(self, prefix, display, installer, artifacts):
        self.prefix, self.display, self.artifacts = prefix, display, artifacts
        self.process = prefix.start(installer)
        self.caption = caption()

    def texts(self):
        return self.prefix.probe("windows", "setup.exe") or []

    def wait_text(self, text, what, timeout=120):
        seen = []

        def shown():
            # The probe prints a multi-line text as lines.
            seen[:] = self.texts()
            return text in "\n".join(seen)
        try:
            return expect(shown, what, timeout=timeout)
        except Failure as failure:
            state = self.process.poll()
            listed = sorted(info[3] for info in processes(self.prefix).values())
            self.display.screenshot(os.path.join(self.artifacts, "setup-waited-in-vain.png"))
            raise Failure("%s; the setup's windows showed: %s; the setup %s; Wine's processes: %s"
                          % (failure, " | ".join(seen),
                             "still runs" if state is None else f"ended with {state}",
                             ", ".join(listed)))

    def windows(self):
        """The setup's X windows, smallest (a message box) first."""
        # By the caption's ASCII start ("Zorvik "): xdotool's name match does not take every
        # non-ASCII pattern. The program's own windows share that start.
        found = set(self.display.search(name="Zorvik .*")) - set(
            self.display.search(name=winetest.TITLE))
        sizes = {w: self.display.info(w) for w in found}
        return sorted((w for w in found if sizes[w]),
                      key=lambda w: sizes[w]["width"] * sizes[w]["height"])

    def key(self, window, key):
        self.display.send_keys(window, key)

    def to_running_question(self, texts, artifacts, name):
        """Next on the components page, Install on the folder page; then the question."""
        self.wait_text(mui_text("MUI_TEXT_COMPONENTS_TITLE"), "the components page")
        self.key(self.windows()[-1], "Return")
        self.wait_text(mui_text("MUI_TEXT_DIRECTORY_TITLE"), "the folder page")
        self.key(self.windows()[-1], "Return")
        self.wait_text(texts["RunningAsk"], "a message box says, in Chinese: "
                       + texts["RunningAsk"].replace("\n", " "))
        titles = [line.strip() for line in self.texts() if line.startswith("title: ")]
        check(titles == ["title: " + self.caption] * 2,
              f"the setup's window and the message box are titled {self.caption!r} ({titles})")
        boxes = expect(lambda: len(self.windows()) == 2 and self.windows(),
                       "the message box is on screen beside the setup window")
        self.display.screenshot(os.path.join(artifacts, name))
        return boxes[0]

    def exit_code(self, timeout=120):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return "still running"


def processes(prefix):
    """{pid: (parent pid, elevation type, elevated, exe)} of every Wine process."""
    found = {}
    for line in prefix.probe("processes") or []:
        pid, parent, kind, elevated, exe = line.split(" ", 4)
        found[int(pid)] = (int(parent), kind, elevated, exe)
    return found


def interactive_upgrade(prefix, display, installer, artifacts, answer):
    """A running copy, setup.exe run by hand: the question in the setup's language; OK closes
    the copy and upgrades, then the finish page starts the program through the shell; Cancel
    changes nothing."""
    root = prefix.wine_env.prefix
    texts = setup_texts()
    copies = RunningCopies(prefix, display)
    setup = None
    try:
        release = install_marked(prefix, installer)
        unchanged = (installation(root), program_file(root), prefix.entry())
        copies.start(1)
        setup = Setup(prefix, display, installer, artifacts)
        box = setup.to_running_question(texts, artifacts, f"setup-running-copy-{answer}.png")
        seen = processes(prefix)
        setup_pids = {pid for pid, info in seen.items() if info[3].lower().endswith("setup.exe")}
        setup_tokens = {(seen[pid][1], seen[pid][2]) for pid in setup_pids}
        shell_tokens = {(kind, elevated) for _, kind, elevated, exe in seen.values()
                        if exe.lower() == "explorer.exe"}
        print("tokens (elevation type, elevated): the setup's", setup_tokens, "the shell's",
              shell_tokens, flush=True)
        if answer == "cancel":
            setup.key(box, "Escape")
            rc = setup.exit_code()
            check(rc == 1, f"Cancel ends the setup with 1, NSIS's code for a cancel (got {rc})")
            copies.check_running("after Cancel")
            check((installation(root), program_file(root), prefix.entry()) == unchanged,
                  "Cancel changed nothing: the same files, the old program file, the same entry")
            return
        setup.key(box, "Return")
        copies.check_ended("OK, close and continue")
        setup.wait_text(mui_text("MUI_TEXT_FINISH_RUN"), "the finish page with its run check box")
        new = program_file(root)
        check(MARKER not in new and new == release,
              "the installed program file is the new one: the old file's marker is gone")
        display.screenshot(os.path.join(artifacts, "setup-finish-page.png"))
        setup.key(setup.windows()[-1], "Return")
        rc = setup.exit_code()
        # After its COM calls, 32-bit Wine under qemu-i386 can die in its own tear-down after
        # ExitProcess (SIGSEGV/SIGKILL; the same seen with a bare urlmon program): that is the
        # emulation, not the setup, whose work is done.
        check(rc in (0, -9, -11), f"Finish ends the setup (exit {rc})")
        expect(lambda: display.search(name=winetest.TITLE),
               "the finish page's run check box starts the program", timeout=90)
        seen = processes(prefix)
        started = [(pid, info) for pid, info in seen.items()
                   if info[3].lower() == "zorvik.exe"]
        check(len(started) == 1, f"one copy of the program runs ({started})")
        pid, (parent, kind, elevated, _) = started[0]
        # explorer.exe hands the file to the shell and may have ended by now.
        parent_exe = seen.get(parent, (0, "", "", "(ended)"))[3]
        check(parent not in setup_pids and parent_exe.lower() in ("explorer.exe", "(ended)"),
              f"it was not started by the setup ({sorted(setup_pids)}) but through the shell "
              f"(parent {parent}: {parent_exe})")
        print(f"the program's token: elevation type {kind}, elevated {elevated}", flush=True)
        if ("2", "1") in setup_tokens and ("2", "1") not in shell_tokens:
            check((kind, elevated) != ("2", "1"),
                  "the setup ran elevated, the program it started does not")
        else:
            print("Wine gives the shell the same token as the setup (every process here is "
                  "elevated): elevation cannot be told apart, so the start through the shell is "
                  "what is checked", flush=True)
        for window in display.search(name=winetest.TITLE):
            display.send_keys(window, "Escape")
        expect(lambda: not display.search(name=winetest.TITLE), "Esc ends it", timeout=60)
    finally:
        if setup is not None and setup.process.poll() is None:
            setup.process.kill()
            setup.process.wait()
        copies.close()
        prefix.wine_env.wait_idle(prefix.env, timeout=120)
        remove_installed(prefix)


def main():
    global PROBE

    def extra(parser):
        parser.add_argument("--installer", required=True)
        parser.add_argument("--probe", required=True)
        only_option(parser)
        parser.add_argument("--version", required=True)
        parser.add_argument("--artifacts", required=True)
    args = winetest.arguments(extra=extra)
    arch = winetest.Arch(args.arch)
    check(arch.name == "i686", "the installer is a 32-bit program: run with --arch i686")
    arch.skip_if_unavailable()
    installer = os.path.abspath(args.installer)
    check(os.path.isfile(installer), f"{installer} exists (scripts/package.sh makes it)")
    PROBE = os.path.abspath(args.probe)
    check(os.path.isfile(PROBE), f"{PROBE} exists (the test tree builds it)")
    wine_env = WineEnv(args.state, arch)

    with Display() as display:
        env = wine_env.base_env(display.name)
        env["WINEDLLOVERRIDES"] = winetest.merge_dll_overrides(
            arch.dll_overrides, ["winemenubuilder.exe=d"])
        prefix = Prefix(wine_env, env)
        artifacts = os.path.abspath(args.artifacts)
        os.makedirs(artifacts, exist_ok=True)
        cases = [(f"silent install and removal, {case}",
                  lambda case=case: install_and_remove(prefix, display, installer, case,
                                                       args.version, args.artifacts))
                 for case in FOLDERS]
        cases += [(f"silent, {case}",
                   lambda case=case: silent_with_running_copies(prefix, display, installer,
                                                                args.version, case))
                  for case in RUNNING]
        cases += [(f"silent, a copy that will not close: {case}",
                   lambda case=case: silent_with_stuck_copy(prefix, display, installer, case))
                  for case in STUCK]
        cases += [(f"interactive upgrade with a running copy, {answer}",
                   lambda answer=answer: interactive_upgrade(prefix, display, installer,
                                                             artifacts, answer))
                  for answer in ("close and continue", "cancel")]
        try:
            run_cases(cases, args.only)
        finally:
            wine_env.wait_idle(env, timeout=60)


if __name__ == "__main__":
    main()
