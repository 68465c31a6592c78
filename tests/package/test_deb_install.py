#!/usr/bin/env python3
"""The Debian package installed as a user would, on this machine, and removed again:
  - apt resolves it against Debian's archive as on a system with nothing installed (a simulated
    install with an empty package database lists every dependency it would fetch);
  - `apt-get install ./zorvik_….deb` installs it; `zorvik` is found on PATH; the desktop finds
    the entry and the icon at 16, 32, 48 and 64 pixels and as a scalable one (GIO and GTK's
    icon theme, as a desktop asks them);
  - `zorvik` started from PATH under Xvfb shows its window titled as the build says
    ("Zorvik " + the home site; screenshot in the artifacts folder) and ends on Esc with 0;
  - `apt-get remove` leaves no file or folder of the package behind and no configuration file
    (the AppArmor profile of the web sandbox, written only where AppArmor has the 4.0 ABI, is
    kept until the purge); then it is purged, and no profile is left.
The machine is left as it was: the package, and any package its install added, are purged at the
end, also when a check fails. A zorvik package left by an interrupted run is purged first.
Usage: test_deb_install.py DEB ARTIFACTS_DIR (expected values: tests/tools/build_values.py)"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux"))
from harness import (HEIGHT, TITLE, WIDTH, Failure, Session, Window, check, expect,  # noqa: E402
                     run_test)

PROFILE = "/etc/apparmor.d/zorvik"
APT = ["apt-get", "-o", "DPkg::Lock::Timeout=600", "-y", "-q"]
ICON_PROBE = r"""
import sys, gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gio, Gtk
info = Gio.DesktopAppInfo.new("zorvik.desktop")
print("entry", info.get_filename() if info else None)
print("icon-name", info.get_icon().to_string() if info else None)
theme = Gtk.IconTheme.get_default()
for size in (16, 32, 48, 64, 128):
    found = theme.lookup_icon("zorvik", size, 0)
    print("icon", size, found.get_filename() if found else None)
"""


# What the 127.0.0.1 proxy answers for every page: one colour a check can find on the screen.
PAGE_COLOUR = (40, 120, 200)
PAGE = ("<!DOCTYPE html><html><body style='margin:0;background:rgb(40,120,200);color:#fff;"
        "font:20px sans-serif'><p>page served to the installed zorvik</p></body></html>")


def sh(argv, ok_codes=(0,)):
    result = subprocess.run(argv, capture_output=True, text=True,
                            env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if result.returncode not in ok_codes:
        raise Failure(f"{' '.join(argv)} exited {result.returncode}:\n"
                      f"{(result.stdout + result.stderr).strip()[-3000:]}")
    return result.stdout


def status():
    """dpkg's two-letter state of zorvik ("ii", "rc", ...) or "" when it is unknown to dpkg."""
    out = sh(["dpkg-query", "-W", "-f=${db:Status-Abbrev}", "zorvik"], ok_codes=(0, 1))
    return out.strip()


def purge(packages):
    if packages:
        sh(APT + ["purge"] + sorted(packages))


def package_paths(deb):
    """The files and the folders the package brings, as two lists of absolute paths."""
    files, folders = [], []
    for line in sh(["dpkg-deb", "-c", deb]).splitlines():
        mode, path = line.split()[0], line.split(None, 5)[5].lstrip(".").rstrip("/")
        if path:
            (folders if mode.startswith("d") else files).append(path)
    return files, folders


def own_folders(paths):
    """Folders of the package that no other installed package uses."""
    own = []
    for path in paths:
        if os.path.isdir(path) and path.count("/") > 2:
            owners = sh(["dpkg-query", "-S", path], ok_codes=(0, 1)).split(":")[0].split(", ")
            if owners == ["zorvik"]:
                own.append(path)
    return own


def clean_resolution(deb, depends):
    """apt's plan for this package on a system whose package database is empty."""
    out = sh(["apt-get", "-s", "-o", "Dir::State::status=/dev/null", "install", deb])
    planned = set(re.findall(r"^Inst (\S+)", out, re.M))
    print(f"on an empty system apt would install {len(planned)} packages for it")
    check("zorvik" in planned, "apt plans the package itself")
    check(depends <= planned, "apt plans every dependency from Debian's archive: "
          + ", ".join(sorted(depends)))


def check_desktop_finds_it(session):
    out = subprocess.run(["/usr/bin/python3", "-c", ICON_PROBE], capture_output=True, text=True,
                         env=session.env({"XDG_DATA_DIRS": "/usr/local/share:/usr/share"}),
                         timeout=30)
    print(out.stdout.strip())
    lines = dict(line.rsplit(" ", 1) for line in out.stdout.splitlines())
    check(lines.get("entry") == "/usr/share/applications/zorvik.desktop",
          "GIO finds the entry in /usr/share/applications")
    check(lines.get("icon-name") == "zorvik", "the entry's icon is named zorvik")
    for size in (16, 32, 48, 64):
        check(lines.get(f"icon {size}") ==
              f"/usr/share/icons/hicolor/{size}x{size}/apps/zorvik.png",
              f"GTK's icon theme finds the {size}x{size} icon in hicolor")
    check(lines.get("icon 128") == "/usr/share/icons/hicolor/scalable/apps/zorvik.svg",
          "for a larger size it takes the scalable icon")


def run_from_path(session):
    title = TITLE
    check(shutil.which("zorvik", path=session.env()["PATH"]) == "/usr/bin/zorvik",
          "zorvik on PATH is /usr/bin/zorvik")
    program = session.spawn(["zorvik"], log="zorvik", cwd=session.root)

    def shown():
        if program.poll() is not None:
            raise Failure(f"zorvik ended early with {program.returncode}")
        for wid in session.run("xdotool", "search", "--name", "^" + re.escape(title) + "$",
                               check=False).split():
            if "IsViewable" in session.run("xwininfo", "-id", wid, check=False):
                return wid
        return None

    wid = expect(shown, f'zorvik from PATH shows its window "{title}"', timeout=30)
    window = Window(session, wid)
    check(window.title() == title, f"_NET_WM_NAME is {window.title()!r}")
    outer = window.outer_rect()
    check(outer[2:] == (WIDTH, HEIGHT),
          f"with openbox's frame it is {WIDTH}x{HEIGHT} ({outer[2]}x{outer[3]})")
    # Let the page paint before the picture.
    expect(lambda: session.pixels().pixel(outer[0] + 200, outer[1] + 300) == PAGE_COLOUR,
           "the test page is painted in the window", timeout=20)
    path, _ = session.screenshot("deb-installed-zorvik")
    print("screenshot:", path)
    session.run("xdotool", "windowfocus", "--sync", wid)
    session.run("xdotool", "key", "Escape")
    expect(lambda: program.poll() is not None, "Esc ends it", timeout=10)
    check(program.returncode == 0, f"exit code 0 (got {program.returncode})")


def main(args):
    if len(args) != 2:
        sys.exit(__doc__)
    deb, artifacts = os.path.abspath(args[0]), args[1]
    check(os.path.isfile(deb), f"{deb} exists (scripts/package.sh makes it)")
    if status():
        print(f"zorvik is known to dpkg ({status()}) from an earlier run: purging it first")
        purge({"zorvik"})
    check(status() in ("", "un", "pn"), "zorvik is not installed before the test")

    fields = sh(["dpkg-deb", "-f", deb, "Depends"])
    depends = {d.split()[0] for d in fields.strip().split(", ") if d}
    clean_resolution(deb, depends)

    added = set()
    try:
        out = sh(APT + ["install", deb])
        match = re.search(r"The following NEW packages will be installed:\n((?:  .*\n)+)", out)
        added = set(match.group(1).split()) if match else set()
        print("apt installed:", ", ".join(sorted(added)))
        check(status() == "ii", "apt-get install ./" + os.path.basename(deb) + " installed it")
        files, folders = package_paths(deb)
        check(all(os.path.isfile(p) for p in files), f"its {len(files)} files are in place")
        folders = own_folders(folders)
        print("folders only zorvik uses:", ", ".join(folders))

        with Session("/usr/bin/zorvik", artifacts=artifacts, window_manager=True,
                     page=PAGE) as session:
            check_desktop_finds_it(session)
            run_from_path(session)

        sh(APT + ["remove", "zorvik"])
        check(status() in ("", "un", "pn", "rc"), f"apt-get remove removed it ({status()})")
        left = [p for p in files + folders if os.path.lexists(p)]
        check(not left, "nothing of it is left (left: %s)" % (", ".join(left) or "none"))
        # dpkg keeps a removed package that has a postrm ("rc") until it is purged, so that the
        # purge can delete the AppArmor profile; it keeps no configuration file of its own.
        conffiles = sh(["dpkg-query", "-W", "-f=${Conffiles}", "zorvik"], ok_codes=(0, 1))
        check(not conffiles.strip(), "no configuration files kept by dpkg (%s)"
              % (conffiles.strip() or "none"))
        abi_4 = os.path.exists("/etc/apparmor.d/abi/4.0")
        check(os.path.exists(PROFILE) == abi_4, "the AppArmor profile %s: %s" % (
            PROFILE, "kept until the purge (4.0 ABI here)" if abi_4
            else "never written (no AppArmor 4.0 ABI here)"))
    finally:
        purge({p for p in added if p != "zorvik"} | ({"zorvik"} if status() else set()))
    check(status() in ("", "un", "pn"), "after the test zorvik is purged from dpkg's database")
    check(not os.path.lexists(PROFILE), f"and {PROFILE} is not there")


if __name__ == "__main__":
    run_test(main)
