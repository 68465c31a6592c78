#!/usr/bin/env python3
"""Size report of the Windows release (the i686 zorvik.exe of the win32 preset): a benchmark, not
a test. It reads what the build leaves beside the executable:
  zorvik.exe        the stripped release
  zorvik.exe.debug  its symbols and debug information
  zorvik.map        the linker's map
and prints the file size against the goal (256 KiB), the sections as stored in the file, which
objects and libraries the bytes come from, and the largest symbols.
Usage: bench-size.py [BUILD_DIR] [--top N]     (default build/win32, N = 20)"""
import argparse
import collections
import os
import re
import subprocess
import sys

GOAL = 256 * 1024
TOOLS = "i686-w64-mingw32-"


def sections(exe):
    """[(name, virtual size, size in the file, vma)] from objdump -h."""
    out = subprocess.run([TOOLS + "objdump", "-h", exe], capture_output=True, text=True,
                         check=True).stdout
    found = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 7 and parts[0].isdigit():
            name, size, vma = parts[1], int(parts[2], 16), int(parts[3], 16)
            found.append((name, size, vma))
    # Bytes in the file per section: objdump -h shows the virtual size; the file holds it rounded
    # up to the file alignment (512), except .bss which is not stored.
    headers = subprocess.run([TOOLS + "objdump", "-p", exe], capture_output=True, text=True,
                             check=True).stdout
    align = int(re.search(r"FileAlignment\s+([0-9a-f]+)", headers).group(1), 16)
    result = []
    for name, size, vma in found:
        stored = 0 if name == ".bss" else (size + align - 1) // align * align
        result.append((name, size, stored, vma))
    return result, align


def contributions(map_file):
    """{(section, source)}: bytes, from the input-section lines of the linker map's memory map
    (" .text$name  0xADDRESS  0xSIZE  file", the name alone on its line when it is long). The
    source is the library (archive) or, for the program's own code, the object file. Sections at
    address 0 are the ones the link left out."""
    sizes = collections.Counter()
    with open(map_file, errors="replace") as f:
        lines = f.read().splitlines()
    start = next(i for i, line in enumerate(lines)
                 if line.startswith("Linker script and memory map"))
    section = None
    for line in lines[start:]:
        named = re.match(r"^ (\.[A-Za-z_]+)[.$]?\S*(.*)$", line)
        if named:
            section, rest = named.group(1), named.group(2)
        elif section and line.startswith("                0x"):
            rest = line
        else:
            section = None
            continue
        entry = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", rest)
        if not entry:
            continue  # the name alone; the numbers follow on the next line
        address, size, source = int(entry.group(1), 16), int(entry.group(2), 16), entry.group(3)
        if address and size:
            sizes[(section, source_name(source))] += size
        section = None
    return sizes


def source_name(path):
    """"zorvik: file.cpp" for the program's own objects, "library.a(member.o)" for a library's."""
    archive = re.match(r"(.*/)?([^/()]+\.a)\(([^)]+)\)$", path.strip())
    if archive:
        library, member = archive.group(2), archive.group(3)
        if library in ("libzorvik_logic.a", "objects.a"):
            return "zorvik: " + member.replace(".cpp.obj", ".cpp").replace(".rc.res", ".rc")
        return f"{library}({member})"
    return os.path.basename(path.strip())


def library_of(source):
    return source.split("(", 1)[0]


def symbols(debug, section_ranges):
    """[(size, section, name)]: each defined symbol's size taken as the distance to the next
    symbol of its section (PE symbols carry no size)."""
    out = subprocess.run([TOOLS + "nm", "-n", "-C", debug], capture_output=True, text=True,
                         check=True).stdout
    entries = []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "TtRrDdBb" and re.fullmatch(r"[0-9a-f]+", parts[0]):
            entries.append((int(parts[0], 16), parts[2]))
    result = []
    for name, start, end in section_ranges:
        inside = sorted({(a, n) for a, n in entries if start <= a < end})
        for i, (address, symbol) in enumerate(inside):
            following = inside[i + 1][0] if i + 1 < len(inside) else end
            if following > address:
                result.append((following - address, name, symbol))
    return sorted(result, reverse=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build/win32")
    parser.add_argument("--top", type=int, default=20)
    args = parser.parse_args()
    exe = os.path.join(args.build, "zorvik.exe")
    debug, map_file = exe + ".debug", os.path.join(args.build, "zorvik.map")
    for path in (exe, debug, map_file):
        if not os.path.isfile(path):
            sys.exit(f"missing {path}: build the win32 preset first")

    size = os.path.getsize(exe)
    print(f"{exe}: {size:,} bytes ({size / 1024:.1f} KiB); goal {GOAL // 1024} KiB: "
          + ("met, %s bytes to spare" % f"{GOAL - size:,}" if size <= GOAL
             else "missed by %s bytes" % f"{size - GOAL:,}"))
    print(f"debug information beside it: {os.path.getsize(debug):,} bytes in {debug}")

    table, align = sections(exe)
    print(f"\nSections (file alignment {align}):")
    print(f"  {'section':<16}{'size':>10}{'in file':>10}{'share':>8}")
    for name, vsize, stored, _ in table:
        print(f"  {name:<16}{vsize:>10,}{stored:>10,}{100 * stored / size:>7.1f}%")
    headers = size - sum(stored for _, _, stored, _ in table)
    print(f"  {'headers, tail':<16}{'':>10}{headers:>10,}{100 * headers / size:>7.1f}%")

    members = contributions(map_file)
    parts = collections.Counter()
    by_member = collections.Counter()
    by_source = collections.Counter()
    for (section, member), n in members.items():
        parts[(section, library_of(member))] += n
        if section in (".text", ".rdata", ".data", ".eh_frame", ".rsrc", ".idata"):
            by_member[member] += n
            by_source[library_of(member)] += n
    total = sum(by_source.values())
    print(f"\nWhere the code and data come from (.text .rdata .data .eh_frame .rsrc .idata, "
          f"{total:,} bytes):")
    for source, n in by_source.most_common(args.top):
        detail = ", ".join(f"{s} {parts[(s, source)]:,}" for s in (".text", ".rdata", ".eh_frame")
                           if parts[(s, source)])
        print(f"  {n:>8,}  {100 * n / total:5.1f}%  {source}  ({detail})")
    own = sum(n for s, n in by_source.items() if s.startswith("zorvik: "))
    print(f"  the program's own objects together: {own:,} bytes ({100 * own / total:.1f}%)")

    print("\nThe largest members of the libraries:")
    library_members = [(n, m) for m, n in by_member.items() if not m.startswith("zorvik: ")
                       and "(" in m]
    for n, member in sorted(library_members, reverse=True)[:args.top]:
        print(f"  {n:>8,}  {member}")

    ranges = [(name, vma, vma + vsize) for name, vsize, _, vma in table
              if name in (".text", ".rdata", ".data")]
    print("\nLargest symbols (size = distance to the next symbol):")
    named = [entry for entry in symbols(debug, ranges) if not entry[2].startswith(".")]
    for n, section, symbol in named[:args.top]:
        print(f"  {n:>8,}  {section:<7} {symbol[:110]}")


if __name__ == "__main__":
    main()
