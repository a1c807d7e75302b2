#!/usr/bin/env python3
"""The units of the code and what each depends on, as the code and the build
say it, held against the picture in ARCHITECTURE.md.

A unit is a top-level folder of sources. Unit A depends on unit B when a
source of A includes a header of B ("#include" in C++, "import" in the page's
JavaScript), or when a target the build defines in A links or waits for a
target defined in B (the build writes those in unit-links.txt). The picture
is the fenced `mermaid` block of ARCHITECTURE.md, one `A --> B` a line: it
must show every real dependency and no other.

Usage: unit_graph.py REPO [UNIT-LINKS-FILE]   (prints the graph with --print)
"""
import os
import re
import sys

UNITS = ["engine", "coach", "design", "media", "windows", "web", "sim", "datagen"]
SOURCE_ENDINGS = (".cpp", ".h", ".js", ".mjs")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
IMPORT = re.compile(r"""^\s*import\s[^'"]*['"]([^'"]+)['"]""", re.M)


def headers_by_name(repo):
    """Each header's file name, with the units that hold a header so named."""
    names = {}
    for unit in UNITS:
        for folder, _, files in os.walk(os.path.join(repo, unit)):
            if "node_modules" in folder:
                continue
            for name in files:
                if name.endswith(".h"):
                    names.setdefault(name, set()).add(unit)
    return names


def code_edges(repo):
    names = headers_by_name(repo)
    edges = set()
    for unit in UNITS:
        for folder, _, files in os.walk(os.path.join(repo, unit)):
            if "node_modules" in folder:
                continue
            for name in files:
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    owners = names.get(os.path.basename(header), set())
                    # A header of the unit's own wins over one of the same name elsewhere.
                    if unit not in owners:
                        edges.update((unit, owner) for owner in owners)
                for target in IMPORT.findall(text):
                    if target.startswith("."):
                        resolved = os.path.relpath(os.path.normpath(os.path.join(folder, target)), repo)
                        other = resolved.split(os.sep)[0]
                        if other in UNITS and other != unit:
                            edges.add((unit, other))
    return edges


def build_edges(links_file):
    edges = set()
    if links_file and os.path.exists(links_file):
        with open(links_file, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and parts[0] != parts[1] and parts[0] in UNITS and parts[1] in UNITS:
                    edges.add((parts[0], parts[1]))
    return edges


def picture_edges(repo):
    with open(os.path.join(repo, "ARCHITECTURE.md"), encoding="utf-8") as f:
        text = f.read()
    block = re.search(r"```mermaid\n(.*?)```", text, re.S)
    if not block:
        sys.exit("ARCHITECTURE.md: no mermaid picture")
    return set(re.findall(r"^\s*(\w+)\s*-->\s*(\w+)\s*$", block.group(1), re.M))


def main():
    repo = sys.argv[1]
    links = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] != "--print" else None
    real = code_edges(repo) | build_edges(links)
    if "--print" in sys.argv:
        for a, b in sorted(real):
            print(f"    {a} --> {b}")
        return 0
    shown = picture_edges(repo)
    ok = True
    for a, b in sorted(real - shown):
        print(f"ARCHITECTURE.md does not show that {a} depends on {b}")
        ok = False
    for a, b in sorted(shown - real):
        print(f"ARCHITECTURE.md shows {a} --> {b}, which the code and the build do not have")
        ok = False
    if ok:
        print(f"the picture shows the {len(real)} dependencies between the units, no more")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
