#!/usr/bin/env python3
"""Writes the package's compressed documents, with no time stamp inside the gzip header.

usage: make_docs.py changelog CHANGELOG.md OUT.gz PACKAGE MAINTAINER
       make_docs.py gzip IN OUT.gz

`changelog` turns each "## VERSION (YYYY-MM-DD)" entry of CHANGELOG.md and its "- " items into
the Debian changelog that dpkg and lintian read.
"""
import datetime
import gzip
import re
import sys
import textwrap

ENTRY = re.compile(r"^## (\S+) \((\d{4}-\d{2}-\d{2})\)$")


def entries(markdown):
    """(version, date, [item text]) for each release, newest first."""
    found, items = [], None
    for line in markdown.splitlines():
        head = ENTRY.match(line)
        if head:
            items = []
            found.append((head.group(1), head.group(2), items))
        elif items is not None and line.startswith("- "):
            items.append(line[2:].strip())
        elif items is not None and items and line.startswith("  ") and line.strip():
            items[-1] += " " + line.strip()
    return found


def debian_changelog(markdown, package, maintainer):
    stanzas = []
    for version, date, items in entries(markdown):
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        body = "\n".join(textwrap.fill(i, 76, initial_indent="  * ", subsequent_indent="    ",
                                       break_on_hyphens=False, break_long_words=False) for i in items)
        stanzas.append(f"{package} ({version}) unstable; urgency=medium\n\n{body or '  * Release.'}\n\n"
                       f" -- {maintainer}  {day.strftime('%a, %d %b %Y %H:%M:%S +0000')}\n")
    if not stanzas:
        sys.exit("make_docs.py: no '## VERSION (YYYY-MM-DD)' entry in the changelog")
    return "\n".join(stanzas)


def write_gzip(path, text):
    with open(path, "wb") as raw, gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as out:
        out.write(text.encode("utf-8"))


def main(argv):
    if len(argv) == 6 and argv[1] == "changelog":
        with open(argv[2], encoding="utf-8") as f:
            write_gzip(argv[3], debian_changelog(f.read(), argv[4], argv[5]))
    elif len(argv) == 4 and argv[1] == "gzip":
        with open(argv[2], encoding="utf-8") as f:
            write_gzip(argv[3], f.read())
    else:
        sys.exit(__doc__.strip().splitlines()[2])


if __name__ == "__main__":
    main(sys.argv)
