#!/usr/bin/env python3
"""Checks that every #include points to the including folder or one below it.

The folder order is the one the top CMakeLists.txt builds in (VM_SUBSYSTEMS).
A test under tests/<folder> may include what its folder may, plus tests/,
resources/ (every test program installs every build's resources) and tools/
(the machine simulator the tests play the machine with).
Prints each include that points up and exits 1 when there is one.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
cmake = (root / "CMakeLists.txt").read_text()
match = re.search(r"set\(VM_SUBSYSTEMS(.*?)\)", cmake, re.S)
order = match.group(1).split()
rank = {folder: i for i, folder in enumerate(order)}


def folder_of(path):
    """The listed folder a repository path belongs to (the longest match)."""
    best = None
    for folder in order:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
faults = []
for source in sorted(root.rglob("*")):
    if source.suffix not in (".h", ".cpp") or "build" in source.relative_to(root).parts[:1]:
        continue
    rel = source.relative_to(root).as_posix()
    in_tests = rel.startswith("tests/")
    own = folder_of(rel[len("tests/"):] if in_tests else rel)
    if own is None:
        continue
    for target in include.findall(source.read_text(encoding="utf-8", errors="replace")):
        if in_tests and target.startswith(("tests/", "resources/", "tools/")):
            continue
        other = folder_of(target)
        if other is not None and rank[other] > rank[own]:
            faults.append(f"{rel}: includes {target} ({other} is above {own})")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
