"""The Debian archive this machine's apt installs from, read from its own sources, so that a test
that builds a fresh Debian uses the same archive (a local mirror included) and never one typed
into the project.

Both ways apt is told its sources are read: the one-line format (/etc/apt/sources.list and
sources.list.d/*.list: `deb [options] URI SUITE COMPONENT...`) and deb822 stanzas
(sources.list.d/*.sources: Types, URIs, Suites, Components, Enabled). Files with other names
(such as a.list.disabled) are not read, as apt does not read them."""
import glob
import os

SOURCES_LIST = "/etc/apt/sources.list"
SOURCES_PARTS = "/etc/apt/sources.list.d"


def one_line_entries(text):
    """(type, URIs, suites, components) of each entry of a one-line sources list."""
    entries = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        kind, rest = words[0], words[1:]
        if rest and rest[0].startswith("["):
            # Options in brackets may hold spaces: skip to the word that closes them.
            while rest and not rest[0].endswith("]"):
                rest = rest[1:]
            rest = rest[1:]
        if len(rest) >= 2:
            entries.append((kind, [rest[0]], [rest[1]], rest[2:]))
    return entries


def deb822_entries(text):
    """(type, URIs, suites, components) of each enabled stanza of a deb822 .sources file; a
    stanza lists several of each, and every type applies to every URI and suite."""
    entries = []
    for stanza in text.replace("\r\n", "\n").split("\n\n"):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:  # a continuation line
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields.get("enabled", "yes").lower() == "no":
            continue
        for kind in fields.get("types", "").split():
            uris, suites = fields.get("uris", "").split(), fields.get("suites", "").split()
            if uris and suites:
                entries.append((kind, uris, suites, fields.get("components", "").split()))
    return entries


def machine_entries(sources_list=SOURCES_LIST, parts=SOURCES_PARTS):
    entries = []
    for path in [sources_list] + sorted(glob.glob(os.path.join(parts, "*.list"))):
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                entries += one_line_entries(f.read())
    for path in sorted(glob.glob(os.path.join(parts, "*.sources"))):
        with open(path, encoding="utf-8") as f:
            entries += deb822_entries(f.read())
    return entries


def debian_archive(entries, release):
    """The first binary (`deb`) source that carries the machine's Debian release itself, by its
    code name (`bookworm`), with the main component: Debian's archive or a mirror of it. The
    security archive (`bookworm-security`) and others (a vendor's `stable`) do not qualify.
    Raises LookupError naming what was looked for when none does."""
    for kind, uris, suites, components in entries:
        if kind == "deb" and release in suites and "main" in components:
            return uris[0].rstrip("/")
    raise LookupError(f"no 'deb' source for suite {release} with component main in this "
                      f"machine's apt sources ({SOURCES_LIST}, {SOURCES_PARTS}/*.list, *.sources)")


def release_code_name(os_release="/etc/os-release"):
    with open(os_release, encoding="utf-8") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    return fields.get("VERSION_CODENAME", "").strip('"')


def machine_debian_archive():
    return debian_archive(machine_entries(), release_code_name())
