#!/usr/bin/env python3
"""The Debian package on a clean Debian 12: a fresh minimal system made with debootstrap from
Debian's own archive, in a chroot (nothing of this machine's packages inside):
  - `apt-get install ./zorvik_….deb` there fetches and installs its dependencies from Debian,
    and one of the Chinese fonts it recommends, which `fc-match :lang=zh-cn` then names;
  - `zorvik`, found on that system's PATH, shows its window titled as the build says on
    this machine's Xvfb (the X socket is shared into the chroot), and the page it loads comes from
    the test's 127.0.0.1 server (screenshot in the artifacts folder);
  - with that server refusing connections, the program's own error page shows (screenshot
    deb-clean-debian-error-page.png: its Chinese words drawn in that font, to be looked at);
  - `apt-get remove zorvik` there leaves none of its files.
The chroot, its mounts and everything in it are removed at the end, also when a check fails.
Usage: test_deb_clean_system.py DEB ARTIFACTS_DIR (expected values: tests/tools/build_values.py)"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux"))
from harness import TITLE, Failure, Session, Window, check, expect, run_test  # noqa: E402
from test_error_page import error_page_shown  # noqa: E402

MIRROR = "http://deb.debian.org/debian"
PAGE_COLOUR = (40, 200, 120)
PAGE = ("<!DOCTYPE html><html><body style='margin:0;background:rgb(40,200,120);color:#000;"
        "font:20px sans-serif'><p>page served to zorvik on a clean Debian</p></body></html>")
MOUNTS = ["proc", "sys", "dev", "dev/pts", "dev/shm", "tmp/.X11-unix"]


def sh(argv, timeout=900, ok_codes=(0,)):
    result = subprocess.run(argv, capture_output=True, text=True, timeout=timeout,
                            env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if result.returncode not in ok_codes:
        raise Failure(f"{' '.join(argv)} exited {result.returncode}:\n"
                      f"{(result.stdout + result.stderr).strip()[-3000:]}")
    return result.stdout


def mounted_under(root):
    with open("/proc/mounts") as f:
        return [line.split()[1] for line in f if line.split()[1].startswith(root + "/")]


def root_mounted(root):
    with open("/proc/mounts") as f:
        return any(line.split()[1] == root for line in f)


def unmount_all(root):
    for path in sorted(mounted_under(root), key=len, reverse=True):
        subprocess.run(["umount", "-l", path], capture_output=True)
    if root_mounted(root):
        subprocess.run(["umount", "-l", root], capture_output=True)


def check_chinese_font(root, packages):
    """fc-match on the system in `root` names, for Simplified Chinese, a font of one of
    `packages`. fc-match is fontconfig's; installed for the check if nothing brought it in."""
    if not os.path.exists(root + "/usr/bin/fc-match"):
        sh(["chroot", root, "apt-get", "install", "-y", "-q", "fontconfig"])
    match = sh(["chroot", root, "fc-match", "-f", "%{family}\\n%{file}\\n", ":lang=zh-cn"])
    family, path = match.splitlines()[:2]
    owner = sh(["chroot", root, "dpkg-query", "-S", path]).split(":")[0]
    check(owner in packages, f"fc-match :lang=zh-cn names {family} ({path}), from {owner}")


def start_in(root, session):
    """zorvik of the system in `root`, from its PATH, on the session's display and through its
    proxy; returns the process and the window once shown."""
    env = ["env", "-i", "PATH=/usr/bin:/bin", "HOME=/root", "XDG_RUNTIME_DIR=/tmp",
           f"DISPLAY={session.name}", "NO_AT_BRIDGE=1", "GDK_BACKEND=x11",
           "WEBKIT_DISABLE_COMPOSITING_MODE=1", f"http_proxy={session.proxy.url}"]
    program = session.spawn(["chroot", root] + env + ["zorvik"], log="zorvik")

    def shown():
        if program.poll() is not None:
            raise Failure(f"zorvik ended early with {program.returncode}")
        for wid in session.run("xdotool", "search", "--name", "^" + re.escape(TITLE) + "$",
                               check=False).split():
            if Window(session, wid).viewable():
                return wid
        return None

    wid = expect(shown, f'zorvik from the clean system shows its window "{TITLE}"', timeout=60)
    window = Window(session, wid)
    check(window.title() == TITLE, f"_NET_WM_NAME is {window.title()!r}")
    return program, window


def main(args):
    if len(args) != 2:
        sys.exit(__doc__)
    deb, artifacts = os.path.abspath(args[0]), args[1]
    check(os.path.isfile(deb), f"{deb} exists (scripts/package.sh makes it)")
    root = tempfile.mkdtemp(prefix="zorvik-clean-debian-", dir="/var/tmp")
    try:
        sh(["debootstrap", "--variant=minbase", "bookworm", root, MIRROR])
        check(os.path.isfile(os.path.join(root, "etc/debian_version")),
              "debootstrap made a minimal Debian 12 from " + MIRROR)
        # The new system's / is a mount point of its own, as on a machine booted from it: the
        # client's web-process sandbox (bubblewrap) changes the propagation of / and then
        # pivots its root, which a plain directory as / does not allow. First, so that the
        # mounts below go on top of it.
        subprocess.run(["mount", "--bind", root, root], check=True)
        subprocess.run(["mount", "-t", "proc", "proc", root + "/proc"], check=True)
        subprocess.run(["mount", "-t", "sysfs", "sys", root + "/sys"], check=True)
        subprocess.run(["mount", "--bind", "/dev", root + "/dev"], check=True)
        subprocess.run(["mount", "--bind", "/dev/pts", root + "/dev/pts"], check=True)
        subprocess.run(["mount", "-t", "tmpfs", "shm", root + "/dev/shm"], check=True)
        os.makedirs(root + "/tmp/.X11-unix", exist_ok=True)
        subprocess.run(["mount", "--bind", "/tmp/.X11-unix", root + "/tmp/.X11-unix"],
                       check=True)
        before = set(sh(["chroot", root, "dpkg-query", "-W", "-f=${Package}\n"]).split())
        check("libwebkit2gtk-4.1-0" not in before and "zorvik" not in before,
              f"the new system has {len(before)} packages, WebKit and zorvik not among them")

        shutil.copy(deb, os.path.join(root, "tmp"))
        inside = "/tmp/" + os.path.basename(deb)
        sh(["chroot", root, "apt-get", "update", "-q"])
        sh(["chroot", root, "apt-get", "install", "-y", "-q", inside])
        after = set(sh(["chroot", root, "dpkg-query", "-W", "-f=${Package}\n"]).split())
        depends = {d.split()[0] for d in sh(["dpkg-deb", "-f", deb, "Depends"]).strip()
                   .split(", ") if d}
        check("zorvik" in after, "apt-get install ./" + os.path.basename(deb) + " installed it")
        check(depends <= after, "with its dependencies: " + ", ".join(sorted(depends)))
        print(f"apt added {len(after - before)} packages from Debian", flush=True)
        check(sh(["chroot", root, "sh", "-c", "command -v zorvik"]).strip() == "/usr/bin/zorvik",
              "zorvik is on that system's PATH")

        recommends = [p.strip() for p in sh(["dpkg-deb", "-f", deb, "Recommends"]).split("|")]
        fonts = [p for p in recommends if p in after]
        check(fonts, "with one of the fonts it recommends (%s): %s"
              % (" | ".join(recommends), ", ".join(fonts) or "none"))
        check_chinese_font(root, recommends)

        with Session("/usr/bin/zorvik", artifacts=artifacts, window_manager=True,
                     page=PAGE) as session:
            program, window = start_in(root, session)
            x, y, _, _ = window.outer_rect()
            expect(lambda: session.pixels().pixel(x + 200, y + 300) == PAGE_COLOUR,
                   "the page from the 127.0.0.1 server is painted in it", timeout=30)
            session.screenshot("deb-clean-debian-zorvik")
            session.stop(program)

        # The site down: the program's own page, in Chinese, drawn with what the system has.
        with Session("/usr/bin/zorvik", artifacts=artifacts, window_manager=True,
                     accepting=False) as session:
            program, window = start_in(root, session)
            error_page_shown(session, window, "deb-clean-debian-error-page")
            session.stop(program)

        files = [line.split(None, 5)[5].lstrip(".") for line in
                 sh(["dpkg-deb", "-c", deb]).splitlines() if not line.startswith("d")]
        sh(["chroot", root, "apt-get", "remove", "-y", "-q", "zorvik"])
        left = [p for p in files if os.path.lexists(root + p)]
        check(not left, "apt-get remove left none of its %d files (left: %s)"
              % (len(files), ", ".join(left) or "none"))
    finally:
        unmount_all(root)
        if mounted_under(root) or root_mounted(root):
            raise Failure("could not unmount %s - leaving %s" % (mounted_under(root), root))
        shutil.rmtree(root, ignore_errors=True)
    check(not os.path.exists(root), "the clean system is removed again")


if __name__ == "__main__":
    run_test(main)
