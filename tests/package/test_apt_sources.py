#!/usr/bin/env python3
"""The reading of apt's sources that the clean-Debian test takes its archive from, on a table of
sources as machines have them (both formats, options, disabled stanzas, security and vendor
archives, files apt does not read), and on this machine's own sources.
Usage: test_apt_sources.py"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from checks import check, run_test  # noqa: E402
from apt_sources import debian_archive, machine_entries, machine_debian_archive  # noqa: E402

MIRROR = "http://mirror.internal/debian"
SECURITY = ("Types: deb\nURIs: http://security.internal/debian-security\n"
            "Suites: bookworm-security\nComponents: main\n")

# name, sources.list, {file in sources.list.d: text}, archive expected (None: LookupError)
CASES = [
    ("one-line", f"deb {MIRROR} bookworm main contrib\n", {}, MIRROR),
    ("one-line with options and a comment",
     f"# a comment\ndeb-src {MIRROR}-src bookworm main\n"
     f"deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] {MIRROR}/ bookworm main # here\n",
     {}, MIRROR),
    ("deb822 after the security stanza, two URIs",
     "", {"debian.sources": SECURITY + "\n" + "Types: deb deb-src\nURIs: " + MIRROR
          + " http://second.internal/debian\nSuites: bookworm bookworm-updates\n"
          "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n"},
     MIRROR),
    ("deb822 disabled stanza skipped",
     "", {"a.sources": "Enabled: no\nTypes: deb\nURIs: http://off.internal/debian\n"
          "Suites: bookworm\nComponents: main\n\n"
          f"Types: deb\nURIs: {MIRROR}\nSuites: bookworm\nComponents: main\n"}, MIRROR),
    ("a vendor's archive and a file apt does not read",
     "", {"vendor.list": "deb https://vendor.internal/apt stable main\n",
          "old.list.disabled": "deb http://disabled.internal/debian bookworm main\n",
          "debian.sources": f"Types: deb\nURIs: {MIRROR}\nSuites: bookworm\nComponents: main\n"},
     MIRROR),
    ("only security and deb-src: none",
     "deb-src http://src.internal/debian bookworm main\n", {"s.sources": SECURITY}, None),
    ("the release without main: none", f"deb {MIRROR} bookworm contrib\n", {}, None),
]


def archive_of(sources_list, parts):
    with tempfile.TemporaryDirectory() as root:
        os.mkdir(os.path.join(root, "sources.list.d"))
        with open(os.path.join(root, "sources.list"), "w") as f:
            f.write(sources_list)
        for name, text in parts.items():
            with open(os.path.join(root, "sources.list.d", name), "w") as f:
                f.write(text)
        entries = machine_entries(os.path.join(root, "sources.list"),
                                  os.path.join(root, "sources.list.d"))
    try:
        return debian_archive(entries, "bookworm")
    except LookupError:
        return None


def main():
    for name, sources_list, parts, expected in CASES:
        found = archive_of(sources_list, parts)
        check(found == expected, f"{name}: {found} (expected {expected})")
    archive = machine_debian_archive()
    check(archive.startswith(("http://", "https://", "file:/")),
          f"this machine's apt installs from {archive}")


if __name__ == "__main__":
    run_test(main)
