#!/usr/bin/env python3
"""Checks that includes, compiled sources and links point one way: down.

The folder order is the one the top CMakeLists.txt builds in (VM_SUBSYSTEMS).
A folder includes, compiles and links only from itself and the folders before
it; no program folder reaches into tests/. Every include form counts:
"folder/file.h", <folder/file.h>, and paths relative to the including file
("../browser/file.h"), in .h, .hpp, .cpp and the other C++ endings.

Tests: tests/<folder> may use what its folder may, and besides resources/,
the developer tools (tools/: simulator, sample keys), tests/support, and the
tests of its own folder and the folders before it. tests/support, shared by
every test, may use any program folder but no test folder.

Links and compiled sources are read from the CMakeLists.txt files
(target_link_libraries, the LIBS, OBJECTS and SOURCES of the vm_add_*
helpers, the sources of add_library and add_executable); a target belongs
to the folder whose CMakeLists.txt defines it.

Usage: check-includes.py [root]. Prints each edge that points the wrong way
and exits 1 when there is one.
"""
import os
import pathlib
import re
import sys

SOURCE_ENDINGS = {".h", ".hh", ".hpp", ".hxx", ".c", ".cc", ".cpp", ".cxx", ".inl"}

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent).resolve()
top = (root / "CMakeLists.txt").read_text()
order = re.search(r"set\(VM_SUBSYSTEMS(.*?)\)", top, re.S).group(1).split()
rank = {folder: i for i, folder in enumerate(order)}


def folder_of(path):
    """The listed folder a repository path belongs to (the longest match)."""
    best = None
    for folder in order:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def side_of(path):
    """("source", folder), ("test", folder), ("support", None) or None for a repository path."""
    if path.startswith("tests/support/"):
        return ("support", None)
    if path.startswith("tests/"):
        folder = folder_of(path[len("tests/"):])
        return ("test", folder) if folder else None
    folder = folder_of(path)
    return ("source", folder) if folder else None


def fault_of(user, used):
    """Why the file or folder `user` may not use `used` (both repository paths), or None."""
    me = side_of(user)
    if me is None:
        return None
    kind, own = me
    if used.startswith("tests/"):
        if kind == "source":
            return "a program folder reaches into tests/"
        if used.startswith("tests/support/"):
            return None
        if kind == "support":
            return "tests/support reaches into a test folder"
        other = folder_of(used[len("tests/"):])
        if other is None or rank[other] > rank[own]:
            return f"tests/{other or used.split('/')[1]} is above tests/{own}"
        return None
    other = folder_of(used)
    if other is None or kind == "support":
        return None
    if kind == "test" and other in ("resources", "tools"):
        return None
    if rank[other] > rank[own]:
        return f"{other} is above {own}"
    return None


def repo_path(path):
    """A normalised path relative to the root, or None when it leaves the root."""
    rel = os.path.normpath(path)
    if rel.startswith("..") or os.path.isabs(rel):
        return None
    return pathlib.PurePosixPath(rel).as_posix()


def skipped(rel):
    first = rel.parts[0]
    return first.startswith("build") or first.startswith(".")


faults = []

# Includes.
include = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
for source in sorted(root.rglob("*")):
    rel = source.relative_to(root)
    if source.suffix not in SOURCE_ENDINGS or skipped(rel) or not source.is_file():
        continue
    user = rel.as_posix()
    here = rel.parent.as_posix()
    for quoted, angled in include.findall(source.read_text(encoding="utf-8", errors="replace")):
        name = quoted or angled
        candidates = []
        if quoted:
            candidates.append(os.path.join(here, name))
        candidates.append(name)
        used = None
        for candidate in candidates:
            path = repo_path(candidate)
            if path is not None and (root / path).exists():
                used = path
                break
        if used is None:
            # Not there (yet): the spelling still says where it points.
            path = repo_path(os.path.join(here, name) if name.startswith(".") else name)
            if path is None or side_of(path) is None:
                continue
            used = path
        why = fault_of(user, used)
        if why:
            faults.append(f"{user}: includes {name} ({why})")

# Links and compiled sources.
TARGET_COMMANDS = {"add_library", "add_executable", "vm_add_test", "vm_add_fuzzer", "vm_add_benchmark",
                   "vm_add_program"}
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES"}
LIBRARY_KINDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL", "WIN32",
                 "MACOSX_BUNDLE"}
HELPER_LISTS = {"SOURCES", "LIBS", "OBJECTS", "CORPUS", "EDITION", "LANGUAGE", "RESOURCES", "BUILD_RESOURCES",
                "INCLUDES", "RESOURCE_LIBS", "BUILD_INCLUDES", "BUILD_LIBS"}


def commands(text):
    """(name, arguments) of every command of a CMake file, comments dropped."""
    text = re.sub(r"#\[(=*)\[.*?\]\1\]", "", text, flags=re.S)
    text = re.sub(r'#[^\n"]*$', "", text, flags=re.M)
    for match in re.finditer(r"\b([A-Za-z_]\w*)\s*\(", text):
        depth, i = 1, match.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        body = text[match.end():i - 1]
        yield match.group(1).lower(), [a.strip('"') for a in re.findall(r'"[^"]*"|[^\s()]+', body)]


def helper_lists(arguments):
    lists, current = {}, None
    for word in arguments:
        if word in HELPER_LISTS:
            current = word
            lists.setdefault(word, [])
        elif current:
            lists[current].append(word)
    return lists


defined = {}  # target -> folder of the CMakeLists.txt defining it
uses = []     # (folder, target, kind, used): kind "link" names a target, "source" a path
for listfile in sorted(root.rglob("CMakeLists.txt")):
    rel = listfile.relative_to(root)
    if skipped(rel):
        continue
    folder = rel.parent.as_posix()
    for name, args in commands(listfile.read_text(encoding="utf-8", errors="replace")):
        if not args:
            continue
        target, rest = args[0], args[1:]
        if name in TARGET_COMMANDS and "$" not in target:
            defined[target] = folder
        if name in ("add_library", "add_executable", "target_sources"):
            if "ALIAS" in rest or "IMPORTED" in rest:
                continue
            for word in rest:
                objects = re.fullmatch(r"\$<TARGET_OBJECTS:([\w-]+)>", word)
                if objects:
                    uses.append((folder, target, "link", objects.group(1)))
                elif word not in LIBRARY_KINDS and word not in LINK_KEYWORDS:
                    uses.append((folder, target, "source", word))
        elif name == "target_link_libraries":
            uses += [(folder, target, "link", w) for w in rest if w not in LINK_KEYWORDS]
        elif name.startswith("vm_add_"):
            lists = helper_lists(rest)
            for key in ("LIBS", "OBJECTS", "RESOURCE_LIBS", "BUILD_LIBS"):
                uses += [(folder, target, "link", w) for w in lists.get(key, [])]
            uses += [(folder, target, "source", w) for w in lists.get("SOURCES", [])]

for folder, target, kind, used in uses:
    if "@" in used or "$<" in used:
        continue
    if kind == "link":
        if used not in defined:
            continue
        path, shown = defined[used] + "/CMakeLists.txt", f"links {used}"
    else:
        word = used.replace("${CMAKE_SOURCE_DIR}/", "/").replace("${CMAKE_CURRENT_SOURCE_DIR}/", "")
        if "${" in word:
            continue
        path = repo_path(word[1:] if word.startswith("/") else os.path.join(folder, word))
        if path is None:
            continue
        shown = f"compiles {path}"
    why = fault_of(folder + "/CMakeLists.txt", path)
    if why:
        faults.append(f"{folder}/CMakeLists.txt: {target} {shown} ({why})")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
