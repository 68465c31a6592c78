#!/usr/bin/env python3
"""The Debian package on a clean Debian (12 or 13): a fresh minimal system made with debootstrap
from the archive this machine's own apt installs from (its sources, tests/package/apt_sources.py),
in a chroot (nothing of this machine's packages inside):
  - `apt-get install ./zorvik_….deb` there fetches and installs its dependencies from Debian,
    and one of the Chinese fonts it recommends, which `fc-match :lang=zh-cn` then names; with no
    AppArmor on the system it writes no AppArmor profile, and nothing of its scripts is said;
  - AppArmor installed afterwards (the package's trigger on /etc/apparmor.d/abi runs): the web
    sandbox's profile /etc/apparmor.d/zorvik is put in place where that AppArmor has the 4.0 ABI
    (Debian 13), the same as the shipped one, and that system's apparmor_parser reads it
    without loading it into a kernel (-QTK), with no error and no warning; where it has not
    (Debian 12, AppArmor 3.0) there is no profile (that parser refuses the shipped one);
    every profile AppArmor would load at boot parses;
  - `zorvik`, found on that system's PATH, shows its window titled as the build says on
    this machine's Xvfb (the X socket is shared into the chroot), and the page it loads comes from
    the test's 127.0.0.1 server (screenshot in the artifacts folder);
  - with that server refusing connections, the program's own error page shows (screenshot
    deb-clean-debian-error-page.png: its Chinese words drawn in that font, to be looked at);
  - `apt-get remove zorvik` there leaves none of its files; `apt-get purge` no profile, no local
    additions and no compiled cache of it; then installed again with AppArmor present, and
    purged again, with the same checks of the profile and of what the scripts say.
The chroot, its mounts and everything in it are removed at the end, also when a check fails.
The packages debootstrap and apt fetch are kept in CACHE_DIR/SUITE, so a second run downloads only
what changed in the archive.
Usage: test_deb_clean_system.py DEB ARTIFACTS_DIR SUITE CACHE_DIR (SUITE: bookworm or trixie;
expected values: tests/tools/build_values.py)"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux"))
from harness import TITLE, Failure, Session, Window, check, expect, run_test  # noqa: E402
from test_error_page import error_page_shown  # noqa: E402
from apt_sources import machine_debian_archive  # noqa: E402

# The releases the test makes, and whether their AppArmor reads the profile's language (has
# /etc/apparmor.d/abi/4.0): Debian 12 has AppArmor 3.0, Debian 13 AppArmor 4.1.
SUITES = {"bookworm": ("Debian 12", False), "trixie": ("Debian 13", True)}
PROFILE = "/etc/apparmor.d/zorvik"
SHIPPED_PROFILE = "/usr/share/zorvik/apparmor/zorvik"
ABI_4 = "/etc/apparmor.d/abi/4.0"
# What apparmor_parser says of a kernel without AppArmor (this machine's) on every run, whatever
# it reads: not about a profile, so left out of "nothing said".
NO_APPARMOR_KERNEL = ("Cache read/write disabled: interface file missing. "
                      "(Kernel needs AppArmor 2.4 compatibility patch.)")

PAGE_COLOUR = (40, 200, 120)
PAGE = ("<!DOCTYPE html><html><body style='margin:0;background:rgb(40,200,120);color:#000;"
        "font:20px sans-serif'><p>page served to zorvik on a clean Debian</p></body></html>")
MOUNTS = ["proc", "sys", "dev", "dev/pts", "dev/shm", "tmp/.X11-unix"]


def parser_said(out, err):
    """What apparmor_parser said, less the line about this kernel."""
    return [line for line in (out + err).splitlines()
            if line.strip() and line.strip() != NO_APPARMOR_KERNEL]


def sh(argv, timeout=900, ok_codes=(0,), with_stderr=False):
    result = subprocess.run(argv, capture_output=True, text=True, timeout=timeout,
                            env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if result.returncode not in ok_codes:
        raise Failure(f"{' '.join(argv)} exited {result.returncode}:\n"
                      f"{(result.stdout + result.stderr).strip()[-3000:]}")
    return (result.stdout, result.stderr) if with_stderr else result.stdout


def quiet_apt(root, *args):
    """apt-get ARGS in the system at `root`, checked to say nothing of the package's scripts or
    AppArmor: no line of its output names zorvik or AppArmor with an error or a warning, and
    nothing on standard error mentions either."""
    out, err = sh(["chroot", root, "apt-get", "-y", "-q"] + list(args), with_stderr=True)
    said = [line for line in (out + err).splitlines()
            if re.search(r"zorvik|apparmor", line, re.I)
            and re.search(r"error|warning|fail|denied|not found", line, re.I)]
    said += [line for line in err.splitlines() if re.search(r"zorvik|apparmor", line, re.I)]
    check(not said, "apt-get %s: nothing of zorvik's scripts or AppArmor said (%s)"
          % (" ".join(args), "; ".join(said) or "nothing"))
    return out


def profile_state(root, abi_4):
    """The web sandbox's AppArmor profile on the system at `root`: in place and read by that
    system's apparmor_parser, without a kernel load, silently, where its AppArmor has the 4.0
    ABI (`abi_4`); absent otherwise."""
    present = os.path.exists(root + PROFILE)
    if not abi_4:
        check(not present, f"no {PROFILE}: this AppArmor has no 4.0 ABI")
        return
    check(present, f"{PROFILE} is in place")
    with open(root + PROFILE) as placed, open(root + SHIPPED_PROFILE) as shipped:
        check(placed.read() == shipped.read(), f"it is {SHIPPED_PROFILE} as shipped")
    check(oct(os.stat(root + PROFILE).st_mode & 0o777) == "0o644", "mode 644")
    said = parser_said(*sh(["chroot", root, "apparmor_parser", "-QTK", PROFILE],
                           with_stderr=True))
    check(not said, "apparmor_parser -QTK reads it: no error, no warning (%s)"
          % ("; ".join(said) or "nothing said"))


def boot_profiles_parse(root):
    """Every profile AppArmor would load at boot (the folder /etc/apparmor.d, as its service
    hands it to apparmor_parser) parses with that system's parser, without a kernel."""
    said = parser_said(*sh(["chroot", root, "apparmor_parser", "-QTK", "/etc/apparmor.d"],
                           with_stderr=True))
    check(not said, "apparmor_parser -QTK /etc/apparmor.d, what AppArmor loads at boot: "
          "every profile read, nothing said (%s)" % ("; ".join(said[:5]) or "nothing"))


def nothing_left(root):
    left = [p for p in (PROFILE, "/etc/apparmor.d/local/zorvik")
            if os.path.lexists(root + p)]
    left += [os.path.relpath(p, root) for p in glob.glob(root + "/var/cache/apparmor/*/zorvik")]
    check(not left, "purged: no profile, no local additions, no compiled cache of it (left: %s)"
          % (", ".join(left) or "none"))
    state = sh(["chroot", root, "dpkg-query", "-W", "-f=${db:Status-Abbrev}", "zorvik"],
               ok_codes=(0, 1)).strip()
    check(state in ("", "un", "pn"), f"dpkg knows no zorvik any more ({state!r})")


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
    if len(args) != 4 or args[2] not in SUITES:
        sys.exit(__doc__)
    deb, artifacts, suite, cache = os.path.abspath(args[0]), args[1], args[2], args[3]
    release, abi_4 = SUITES[suite]
    check(os.path.isfile(deb), f"{deb} exists (scripts/package.sh makes it)")
    archive = machine_debian_archive()
    print(f"this machine's apt installs from {archive}", flush=True)
    debootstrap_cache, apt_cache = (os.path.join(cache, suite, d) for d in ("debootstrap", "apt"))
    os.makedirs(debootstrap_cache, exist_ok=True)
    os.makedirs(os.path.join(apt_cache, "partial"), exist_ok=True)
    root = tempfile.mkdtemp(prefix=f"zorvik-clean-{suite}-", dir="/var/tmp")
    # The new system's / open to all its users, as a real one is: mkdtemp makes it 0700, which
    # keeps apt's own user (_apt) from every path there.
    os.chmod(root, 0o755)
    try:
        sh(["debootstrap", "--variant=minbase", f"--cache-dir={os.path.abspath(debootstrap_cache)}",
            suite, root, archive])
        check(os.path.isfile(os.path.join(root, "etc/debian_version")),
              f"debootstrap made a minimal {release} from {archive}")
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
        # apt's downloads kept for the next run.
        subprocess.run(["mount", "--bind", apt_cache, root + "/var/cache/apt/archives"],
                       check=True)
        # apt downloads as its own user there, into partial/, which must be that user's with
        # what an interrupted run left in it.
        sh(["chroot", root, "chown", "-R", "_apt:root", "/var/cache/apt/archives/partial"])
        before = set(sh(["chroot", root, "dpkg-query", "-W", "-f=${Package}\n"]).split())
        check("libwebkit2gtk-4.1-0" not in before and "zorvik" not in before
              and "apparmor" not in before,
              f"the new system has {len(before)} packages, WebKit, AppArmor and zorvik not "
              "among them")

        shutil.copy(deb, os.path.join(root, "tmp"))
        inside = "/tmp/" + os.path.basename(deb)
        sh(["chroot", root, "apt-get", "update", "-q"])
        quiet_apt(root, "install", inside)
        after = set(sh(["chroot", root, "dpkg-query", "-W", "-f=${Package}\n"]).split())
        depends = {d.split()[0] for d in sh(["dpkg-deb", "-f", deb, "Depends"]).strip()
                   .split(", ") if d}
        check("zorvik" in after, "apt-get install ./" + os.path.basename(deb) + " installed it")
        # Debian 13 renamed some libraries (libglib2.0-0t64 ...), which provide the old names.
        provided = set(re.findall(r"[^\s,|()]+(?=\s*(?:\([^)]*\))?\s*(?:,|$))", sh(
            ["chroot", root, "dpkg-query", "-W", "-f=${Provides}\n"]), re.M))
        check(depends <= after | provided, "with its dependencies (installed or provided): "
              + ", ".join(sorted(depends)))
        print(f"apt added {len(after - before)} packages from Debian", flush=True)
        check(sh(["chroot", root, "sh", "-c", "command -v zorvik"]).strip() == "/usr/bin/zorvik",
              "zorvik is on that system's PATH")
        check(not os.path.lexists(root + PROFILE), f"without AppArmor: no {PROFILE}")

        # AppArmor arriving after the package: the trigger on its ABI folder places the profile.
        quiet_apt(root, "install", "apparmor")
        version = sh(["chroot", root, "dpkg-query", "-W", "-f=${Version}", "apparmor"])
        check(os.path.exists(root + ABI_4) == abi_4, "%s's AppArmor %s %s the 4.0 ABI"
              % (release, version, "has" if abi_4 else "has not"))
        profile_state(root, abi_4)
        if not abi_4:
            _, err = sh(["chroot", root, "apparmor_parser", "-QTK", SHIPPED_PROFILE],
                        with_stderr=True, ok_codes=(1,))
            print("why: AppArmor %s refuses the shipped profile: %s"
                  % (version, err.strip().splitlines()[-1]))
        boot_profiles_parse(root)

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
            session.screenshot(f"deb-clean-{suite}-zorvik")
            session.stop(program)

        # The site down: the program's own page, in Chinese, drawn with what the system has.
        with Session("/usr/bin/zorvik", artifacts=artifacts, window_manager=True,
                     accepting=False) as session:
            program, window = start_in(root, session)
            error_page_shown(session, window, f"deb-clean-{suite}-error-page")
            session.stop(program)

        files = [line.split(None, 5)[5].lstrip(".") for line in
                 sh(["dpkg-deb", "-c", deb]).splitlines() if not line.startswith("d")]
        quiet_apt(root, "remove", "zorvik")
        left = [p for p in files if os.path.lexists(root + p)]
        check(not left, "apt-get remove left none of its %d files (left: %s)"
              % (len(files), ", ".join(left) or "none"))
        quiet_apt(root, "purge", "zorvik")
        nothing_left(root)

        # Installed again, now with AppArmor there from the start, and purged.
        quiet_apt(root, "install", inside)
        profile_state(root, abi_4)
        boot_profiles_parse(root)
        quiet_apt(root, "purge", "zorvik")
        nothing_left(root)
    finally:
        unmount_all(root)
        if mounted_under(root) or root_mounted(root):
            raise Failure("could not unmount %s - leaving %s" % (mounted_under(root), root))
        shutil.rmtree(root, ignore_errors=True)
    check(not os.path.exists(root), "the clean system is removed again")


if __name__ == "__main__":
    run_test(main)
