#!/usr/bin/env python3
"""Checks the relative links of Markdown pages: every link or image that names no scheme must
point at a file or folder that exists, and an #anchor must name a heading of the page it points
at, spelled as GitHub spells heading anchors. Links to other sites are left alone: checking them
needs the network, and a page that moved elsewhere is not a fault of this repository.

usage: check-links.py PAGE.md [PAGE.md ...]
Prints one line per broken link (page:line: link: why) and exits 1 if there was any."""

import os
import re
import sys
from urllib.parse import unquote

FENCE = re.compile(r"^\s{0,3}(```|~~~)")
HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
# [text](target) and ![alt](target); the target may be followed by a "title".
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]"
                         r"\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HTML_ANCHOR = re.compile(r"<a\s[^>]*(?:name|id)=\"([^\"]+)\"", re.IGNORECASE)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def text_lines(path):
    """The page's lines outside fenced code blocks, with their line numbers."""
    with open(path, encoding="utf-8") as page:
        in_fence = None
        for number, line in enumerate(page, start=1):
            fence = FENCE.match(line)
            if fence:
                if in_fence is None:
                    in_fence = fence.group(1)
                elif fence.group(1) == in_fence:
                    in_fence = None
                continue
            if in_fence is None:
                yield number, line.rstrip("\n")


def heading_text(markdown):
    """A heading as GitHub renders it to plain text: code spans and links keep their text only,
    emphasis marks go."""
    text = CODE_SPAN.sub(lambda span: span.group(2).strip(), markdown)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    return re.sub(r"[*]", "", text)


def slug(text):
    """GitHub's anchor of a heading: lower case, everything but letters, digits, underscores,
    hyphens and spaces removed, each space a hyphen."""
    return re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")


def anchors(path):
    """Every anchor a page offers: its headings' (a repeated one gets -1, -2, ...) and those of
    its HTML <a name/id> tags."""
    found = set()
    seen = {}
    for _, line in text_lines(path):
        heading = HEADING.match(line)
        if heading:
            base = slug(heading_text(heading.group(2)))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        found.update(HTML_ANCHOR.findall(line))
    return found


def links(path):
    """(line number, target) of every link and image of the page, code left out."""
    for number, line in text_lines(path):
        definition = REFERENCE_DEFINITION.match(line)
        if definition:
            yield number, definition.group(1)
            continue
        for target in INLINE_LINK.findall(CODE_SPAN.sub("", line)):
            yield number, target


def problem(page, target, anchor_cache):
    """Why `target`, written in `page`, does not resolve; None when it does."""
    if not target or SCHEME.match(target) or target.startswith("//"):
        return None
    path_part, _, anchor = target.partition("#")
    if path_part:
        resolved = os.path.normpath(os.path.join(os.path.dirname(page), unquote(path_part)))
        if not os.path.exists(resolved):
            return f"no file or folder {resolved}"
    else:
        resolved = page
    if not anchor:
        return None
    if not resolved.endswith(".md") or not os.path.isfile(resolved):
        return f"an anchor into {resolved}, which is not a Markdown page"
    if resolved not in anchor_cache:
        anchor_cache[resolved] = anchors(resolved)
    if unquote(anchor) not in anchor_cache[resolved]:
        return f"no heading with the anchor #{anchor} in {resolved}"
    return None


def main(pages):
    if not pages:
        print(__doc__, file=sys.stderr)
        return 2
    broken = 0
    anchor_cache = {}
    for page in pages:
        for number, target in links(page):
            why = problem(page, target, anchor_cache)
            if why:
                print(f"{page}:{number}: {target}: {why}")
                broken += 1
    if broken:
        print(f"check-links: {broken} broken relative link(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
