#!/usr/bin/env python3
"""The include and link checker passes the tree as it stands and fails on
each way of pointing up: every case is planted in a fresh copy of the tree."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

source = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
checker = source / "scripts" / "check-includes.py"

# (what is planted, file, text appended to it (the file is made when missing), what the report names)
PLANTS = [
    ("quoted include", "keymodel/key.cpp", '#include "browser/databasedlg.h"\n', "keymodel/key.cpp: includes"),
    ("angle-bracket include", "keymodel/key.cpp", "#include <browser/databasedlg.h>\n",
     "keymodel/key.cpp: includes browser/databasedlg.h"),
    ("relative include", "machine/jobs/flatcutjob.cpp", '#include "../../browser/databasedlg.h"\n',
     "machine/jobs/flatcutjob.cpp: includes ../../browser/databasedlg.h"),
    (".hpp file", "keymodel/planted.hpp", '#include "records/crmdlg.h"\n', "keymodel/planted.hpp: includes"),
    ("program includes a test file", "keymodel/key.cpp", '#include "tests/support/fakes.h"\n',
     "keymodel/key.cpp: includes tests/support/fakes.h"),
    ("tests/support includes a test folder", "tests/support/fakes.cpp", '#include "tests/keydb/keydbfixtures.h"\n',
     "tests/support/fakes.cpp: includes tests/keydb/keydbfixtures.h"),
    ("test includes a later folder's tests", "tests/keymodel/test_keyfile.cpp",
     '#include "tests/keydb/keydbfixtures.h"\n', "tests/keymodel/test_keyfile.cpp: includes tests/keydb"),
    ("test includes a later folder", "tests/keymodel/test_keyfile.cpp", '#include "browser/databasedlg.h"\n',
     "tests/keymodel/test_keyfile.cpp: includes browser/databasedlg.h"),
    ("library links a later folder", "keymodel/CMakeLists.txt",
     "target_link_libraries(vm_keymodel PUBLIC vm_browser)\n", "vm_keymodel links vm_browser"),
    ("test links a later folder", "tests/keymodel/CMakeLists.txt",
     "vm_add_test(test_planted\n  SOURCES test_keyfile.cpp\n  LIBS vm_keymodel vm_records)\n",
     "test_planted links vm_records"),
    ("program links a test library", "tools/CMakeLists.txt",
     "add_executable(planted planted.cpp)\ntarget_link_libraries(planted PRIVATE vm_test_support)\n",
     "planted links vm_test_support"),
    ("program compiles a test file", "tools/CMakeLists.txt",
     "add_executable(planted planted.cpp ${CMAKE_SOURCE_DIR}/tests/support/fakes.cpp)\n",
     "planted compiles tests/support/fakes.cpp"),
    ("library compiles a later folder's file", "keymodel/CMakeLists.txt",
     "target_sources(vm_keymodel PRIVATE ../records/crmfile.cpp)\n", "vm_keymodel compiles records/crmfile.cpp"),
]


def run(tree):
    result = subprocess.run([sys.executable, str(checker), str(tree)], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def copy_tree(into):
    skip = shutil.ignore_patterns(".git", "build*")
    shutil.copytree(source, into, ignore=lambda d, names: skip(d, names) if pathlib.Path(d) == source else set())


failures = []
with tempfile.TemporaryDirectory() as temp:
    clean = pathlib.Path(temp) / "clean"
    copy_tree(clean)
    code, output = run(clean)
    if code != 0:
        failures.append(f"the tree as it stands fails:\n{output}")
    for what, name, text, expected in PLANTS:
        tree = pathlib.Path(temp) / "planted"
        shutil.rmtree(tree, ignore_errors=True)
        shutil.copytree(clean, tree)
        planted = tree / name
        planted.parent.mkdir(parents=True, exist_ok=True)
        with planted.open("a", encoding="utf-8") as f:
            f.write(text)
        code, output = run(tree)
        if code != 1 or expected not in output:
            failures.append(f"{what}: exit {code}, expected a report naming '{expected}', got:\n{output}")

for failure in failures:
    print(failure)
print(f"{len(PLANTS)} plants, {len(failures)} failures")
sys.exit(1 if failures else 0)
