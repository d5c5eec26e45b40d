#!/usr/bin/env python3
"""Fails on an include inside game/ that goes against the folder order in docs/architecture.md.

The order is the table under "## Layers inside game/": a folder may include itself and the folders
in rows above it. A table with the header "| file | counts as |" places single files in another
folder's row while they wait to move. Usage: check_include_order.py REPO_ROOT
"""
import fnmatch
import os
import re
import sys
import tempfile

SECTION = "## Layers inside game/"
INCLUDE = re.compile(r'\s*#\s*include\s+"game/([^"]+)"')
ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`game/([a-z_]+)/?`\s*\|")
MOVE_ROW = re.compile(r"^\|\s*`game/([^`]+)`\s*\|\s*`game/([a-z_]+)/?`\s*\|")


def read_order(doc_path):
    """Layer number per folder and (pattern, folder) pairs, from the doc's section."""
    with open(doc_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index(SECTION)
    except ValueError:
        raise SystemExit(f"{doc_path}: no section '{SECTION}'")
    layers, moves = {}, []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if m := ROW.match(line):
            layers[m.group(2)] = int(m.group(1))
        elif m := MOVE_ROW.match(line):
            moves.append((m.group(1), m.group(2)))
    if not layers:
        raise SystemExit(f"{doc_path}: the section '{SECTION}' has no rows like '| 1 | `game/core` | ... |'")
    return layers, moves


def folder_of(path, moves):
    """The folder a path under game/ counts in."""
    for pattern, folder in moves:
        if fnmatch.fnmatch(path, pattern):
            return folder
    return path.split("/", 1)[0]


def violations(root):
    layers, moves = read_order(os.path.join(root, "docs", "architecture.md"))
    game = os.path.join(root, "game")
    found, matched = [], set()
    for dirpath, _, files in os.walk(game):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, game).replace(os.sep, "/")
            if "/" not in rel:
                continue
            src = folder_of(rel, moves)
            matched.update(p for p, _ in moves if fnmatch.fnmatch(rel, p))
            with open(full, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    dst = folder_of(m.group(1), moves)
                    where = f"game/{rel}:{number}: includes game/{m.group(1)}"
                    for folder in sorted({src, dst} - layers.keys()):
                        found.append((rel, number, f"{where}: folder {folder}/ is not in the order"))
                    if src in layers and dst in layers and layers[dst] > layers[src]:
                        found.append((rel, number, f"{where}: {src}/ (layer {layers[src]}) may not use "
                                                   f"{dst}/ (layer {layers[dst]})"))
    for pattern, folder in moves:
        if pattern not in matched:
            print(f"note: game/{pattern} matches no file any more; its row under 'counts as' can go")
    return [message for _, _, message in sorted(found)]


def self_test():
    """The check itself must catch an upward include, a folder outside the order and a moved file."""
    doc = (f"# A\n\n{SECTION}\n\n| layer | folder | holds |\n|---|---|---|\n"
           "| 1 | `game/low` | x |\n| 2 | `game/high` | y |\n\n"
           "| file | counts as |\n|---|---|\n| `game/high/base_*` | `game/low` |\n\n## Next\n"
           "| 3 | `game/ignored` | z |\n")
    files = {
        "low/a.h": '#pragma once\n#include "game/low/b.h"\n#include "game/high/base_x.h"\n',
        "low/b.cpp": '\n#include "game/high/c.h"\n',
        "high/c.h": '#include "game/low/a.h"\n',
        "high/base_x.h": '#include "game/high/c.h"\n',
        "stray/d.h": '#include "game/low/a.h"\n',
    }
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "architecture.md"), "w", encoding="utf-8") as f:
            f.write(doc)
        for rel, text in files.items():
            path = os.path.join(root, "game", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        got = violations(root)
    want = [
        "game/high/base_x.h:1: includes game/high/c.h: low/ (layer 1) may not use high/ (layer 2)",
        "game/low/b.cpp:2: includes game/high/c.h: low/ (layer 1) may not use high/ (layer 2)",
        "game/stray/d.h:1: includes game/low/a.h: folder stray/ is not in the order",
    ]
    if got != want:
        raise SystemExit("the include check misjudges its own fixture:\n  got  " + "\n       ".join(got) +
                         "\n  want " + "\n       ".join(want))


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    self_test()
    found = violations(sys.argv[1])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the order in docs/architecture.md")
        return 1
    print("every include inside game/ follows the order in docs/architecture.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
