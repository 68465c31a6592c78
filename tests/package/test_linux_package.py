#!/usr/bin/env python3
"""What the Linux build installs and the Debian package made of it, checked with Debian's tools:
  - `cmake --install` of the build puts exactly the program, the desktop entry, the hicolor icons
    (16, 32, 48, 64, scalable) and the AppStream description in place, nothing else;
  - desktop-file-validate accepts the entry and appstreamcli (offline) the description; the
    entry's Name, GenericName and Comment are English, each with a Chinese [zh_CN] translation;
  - the package holds that install plus copyright, changelog and manual page, and the AppArmor
    profile of the web page's sandbox, and its binary is stripped;
  - that profile is in AppArmor 4's language for /usr/bin/zorvik, unconfined, and grants nothing
    but `userns` (plus the administrator's local/zorvik); the postinst and postrm that place,
    load, unload and delete it are executable POSIX shell that shellcheck finds nothing in, and
    the trigger that runs the postinst when AppArmor's ABI folder changes is declared;
  - its Depends names the package of every library the binary links (dpkg-shlibdeps' work) and
    the packages of the programs the build declares it runs (WebKit's sandbox: bubblewrap,
    xdg-dbus-proxy), each of which ships a program; every dependency is one of those;
  - its Recommends is the build's alternatives of CJK fonts, each a package Debian has;
  - lintian reports no error and no warning.
Usage: test_linux_package.py BUILD_DIR DEB VERSION HOME_SITE PROGRAM_PACKAGES FONT_PACKAGES
(PROGRAM_PACKAGES: the build's list of packages of programs, FONT_PACKAGES its alternatives of
Chinese fonts, each separated by ';')"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from checks import Failure, check, run_test  # noqa: E402

APPSTREAM_ID = "com.tamblo.zorvik"
INSTALLED = ["bin/zorvik", "share/applications/zorvik.desktop",
             "share/icons/hicolor/16x16/apps/zorvik.png",
             "share/icons/hicolor/32x32/apps/zorvik.png",
             "share/icons/hicolor/48x48/apps/zorvik.png",
             "share/icons/hicolor/64x64/apps/zorvik.png",
             "share/icons/hicolor/scalable/apps/zorvik.svg",
             f"share/metainfo/{APPSTREAM_ID}.metainfo.xml"]
DEBIAN_ONLY = ["share/doc/zorvik/copyright", "share/doc/zorvik/changelog.gz",
               "share/man/man1/zorvik.1.gz", "share/zorvik/apparmor/zorvik"]
# What the profile holds once comments and blank lines are left out: the ABI, the attachment to
# the installed program, and inside it only the user namespace permission and the local include.
PROFILE_RULES = ["abi <abi/4.0>,", "include <tunables/global>",
                 "profile zorvik /usr/bin/zorvik flags=(unconfined) {", "userns,",
                 "include if exists <local/zorvik>", "}"]
TRIGGERS = ["interest-noawait /etc/apparmor.d/abi"]


def run(*argv, ok_codes=(0,), stdout_only=False):
    result = subprocess.run(argv, capture_output=True, text=True)
    if result.returncode not in ok_codes:
        raise Failure(f"{' '.join(argv)} exited {result.returncode}: "
                      f"{(result.stdout + result.stderr).strip()[-2000:]}")
    return result.stdout if stdout_only else result.stdout + result.stderr


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(found)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def check_install(build, home_site, version):
    with tempfile.TemporaryDirectory(prefix="zorvik-install-") as prefix:
        run("cmake", "--install", build, "--prefix", prefix)
        check(files_under(prefix) == sorted(INSTALLED),
              "cmake --install puts exactly: " + ", ".join(INSTALLED))
        for size in (16, 32, 48, 64):
            path = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/zorvik.png")
            check(png_size(path) == (size, size), f"the {size}x{size} icon is {size}x{size}")
        desktop = os.path.join(prefix, "share/applications/zorvik.desktop")
        out = run("desktop-file-validate", desktop).strip()
        check(out == "", "desktop-file-validate: no error, no warning")
        with open(desktop, encoding="utf-8") as f:
            entry = dict(line.strip().split("=", 1) for line in f if "=" in line)
        check(entry.get("Exec") == "zorvik" and entry.get("Icon") == "zorvik",
              "the entry runs zorvik from PATH with the icon named zorvik")
        for key in ("Name", "GenericName", "Comment"):
            english, chinese = entry.get(key, ""), entry.get(key + "[zh_CN]", "")
            check(english.isascii() and english, f"{key} is English: {english!r}")
            check(any("\u4e00" <= c <= "\u9fff" for c in chinese),
                  f"{key}[zh_CN] is Chinese: {chinese!r}")
        metainfo = os.path.join(prefix, f"share/metainfo/{APPSTREAM_ID}.metainfo.xml")
        out = run("appstreamcli", "validate", "--no-net", "--explain", metainfo)
        print(out.strip())
        check("Validation was successful" in out and not re.search(r"^[EW]:", out, re.M),
              "appstreamcli validate --no-net: no error, no warning")
        with open(metainfo, encoding="utf-8") as f:
            text = f.read()
        check(f'version="{version}"' in text and f"Desktop client for {home_site}" in text,
              f"the description carries version {version} and the site {home_site}")


def check_apparmor(tree, control):
    with open(os.path.join(tree, "usr/share/zorvik/apparmor/zorvik")) as f:
        rules = [line.strip() for line in f if line.strip() and not line.strip().startswith("#")]
    check(rules == PROFILE_RULES, "the AppArmor profile is exactly: " + " ".join(PROFILE_RULES)
          + (" (found: %s)" % " ".join(rules) if rules != PROFILE_RULES else ""))
    for script in ("postinst", "postrm"):
        path = os.path.join(control, script)
        check(os.path.isfile(path) and os.stat(path).st_mode & 0o777 == 0o755,
              f"{script} is in the control archive, mode 755")
        with open(path) as f:
            check(f.readline().strip() == "#!/bin/sh", f"{script} is a /bin/sh script")
        run("shellcheck", "--shell=sh", path)
        print(f"ok: shellcheck finds nothing in {script}")
    with open(os.path.join(control, "triggers")) as f:
        triggers = [line.strip() for line in f if line.strip()]
    check(triggers == TRIGGERS, "triggers: " + "; ".join(triggers))


def check_package(deb, version, home_site, program_packages, font_packages):
    name = os.path.basename(deb)
    check(name == f"zorvik_{version}_amd64.deb", f"package file named {name}")
    fields = {}
    for line in run("dpkg-deb", "-f", deb).splitlines():
        if line[:1] not in (" ", ""):
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    print("Depends:", fields.get("Depends"))
    check(fields.get("Version") == version, f"Version {version}")
    check(fields.get("Section") == "web" and fields.get("Priority") == "optional",
          "section web, priority optional")
    check(re.fullmatch(r".+ <[^@\s]+@[^@\s]+>", fields.get("Maintainer", "")) is not None,
          f"maintainer with an address: {fields.get('Maintainer')}")
    check(home_site in fields.get("Description", ""), "the description names the site")
    print("Recommends:", fields.get("Recommends"))
    check(fields.get("Recommends") == " | ".join(font_packages),
          "Recommends: any one of " + ", ".join(font_packages))
    for package in font_packages:
        policy = run("apt-cache", "policy", package, stdout_only=True)
        check(re.search(r"Candidate: (?!\(none\))", policy) is not None,
              f"{package} is in this system's Debian archive")

    with tempfile.TemporaryDirectory(prefix="zorvik-deb-") as tree:
        run("dpkg-deb", "-x", deb, tree)
        usr = os.path.join(tree, "usr")
        check(files_under(usr) == sorted(INSTALLED + DEBIAN_ONLY),
              "the package holds the install plus copyright, changelog, manual page and the "
              "AppArmor profile")
        control = os.path.join(tree, "DEBIAN")
        run("dpkg-deb", "-e", deb, control)
        check_apparmor(tree, control)
        binary = os.path.join(usr, "bin/zorvik")
        sections = run("objdump", "-h", binary)
        check(".debug_info" not in sections and ".symtab" not in run("readelf", "-S", binary),
              "the packaged binary is stripped")

        # Every library the binary needs, by the package that ships it on this system ...
        needed = re.findall(r"NEEDED\s+(\S+)", run("objdump", "-p", binary))
        ldd = run("ldd", binary)
        owners = set()
        for library in needed:
            match = re.search(r"^\s*" + re.escape(library) + r" => (\S+)", ldd, re.M)
            check(match is not None, f"{library} resolves on this system")
            path = os.path.realpath(match.group(1))
            owner = run("dpkg-query", "-S", path, ok_codes=(0, 1), stdout_only=True)
            if not owner:  # merged /usr: dpkg may know the /lib spelling only
                owner = run("dpkg-query", "-S", path.replace("/usr/lib/", "/lib/", 1),
                            stdout_only=True)
            owner = owner.split(":")[0]
            owners.add(owner)
        depends = {d.split()[0] for d in fields.get("Depends", "").split(", ") if d}
        check(owners <= depends, "Depends names the package of every linked library: "
              + ", ".join(sorted(owners)))
        for package in program_packages:
            shipped = run("dpkg-query", "-L", package, stdout_only=True).split()
            programs = [p for p in shipped if p.startswith(("/usr/bin/", "/usr/libexec/"))]
            check(package in depends and programs,
                  f"Depends names {package}, which ships {', '.join(programs) or 'no program'}")
        expected = owners | set(program_packages)
        check(depends <= expected, "Depends names nothing else (extra: %s)"
              % (", ".join(sorted(depends - expected)) or "none"))

    out = run("lintian", "--display-info", "--pedantic", deb, ok_codes=(0, 1, 2))
    print("lintian:\n" + out.strip())
    tags = [line for line in out.splitlines() if re.match(r"^[EW]: ", line)]
    check(not tags, "lintian: no error and no warning (%s)" % ("; ".join(tags) or "none"))


def main(args):
    if len(args) != 6:
        sys.exit(__doc__)
    build, deb, version, home_site, program_packages, font_packages = args
    check(os.path.isfile(deb), f"{deb} exists (scripts/package.sh makes it)")
    check_install(build, home_site, version)
    check_package(deb, version, home_site, [p for p in program_packages.split(";") if p],
                  [p for p in font_packages.split(";") if p])


if __name__ == "__main__":
    run_test(main, sys.argv[1:])
