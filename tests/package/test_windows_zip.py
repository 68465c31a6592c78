#!/usr/bin/env python3
"""The portable Windows zip: one folder zorvik-VERSION-win32 holding exactly the release
zorvik.exe (byte for byte the stripped build) and README.txt, a UTF-8 text with a byte-order mark
and CRLF line ends (as Notepad reads it) that names the version and the home site.
Usage: test_windows_zip.py ZIP EXE VERSION HOME_SITE"""
import os
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from checks import check, run_test  # noqa: E402


def main(args):
    if len(args) != 4:
        sys.exit(__doc__)
    path, exe, version, home_site = args
    check(os.path.isfile(path), f"{path} exists (scripts/package.sh makes it)")
    folder = f"zorvik-{version}-win32/"
    with zipfile.ZipFile(path) as archive:
        check(archive.testzip() is None, "every member's CRC is right")
        names = sorted(archive.namelist())
        expected = sorted([folder, folder + "README.txt", folder + "zorvik.exe"])
        check(names == expected, "it holds exactly %s (got %s)" % (expected, names))
        with open(exe, "rb") as f:
            check(archive.read(folder + "zorvik.exe") == f.read(),
                  "its zorvik.exe is the release build, byte for byte")
        readme = archive.read(folder + "README.txt")
    check(readme.startswith(b"\xef\xbb\xbf"), "README.txt starts with a UTF-8 byte-order mark")
    text = readme[3:].decode("utf-8")
    check("\n" not in text.replace("\r\n", ""), "README.txt has CRLF line ends only")
    check(f"Zorvik {version}" in text and home_site in text and "@" not in text,
          f"README.txt names version {version} and {home_site}, no placeholder left")


if __name__ == "__main__":
    run_test(main, sys.argv[1:])
