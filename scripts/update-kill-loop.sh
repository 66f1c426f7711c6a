#!/bin/bash
# Interrupts real updates of a scratch installation and checks, after each,
# that the next program start finds a whole installation: every file of the
# old one or every file of the new one, nothing lost, no file the new one
# withdrew left behind, no staging folder left. The web folder is served over
# HTTP on this computer, as the updater meets a real one; each state names
# the files missing, and the end counts them over every start.
#
#   scripts/update-kill-loop.sh [build folder] [work folder]
#
# Three loops: kills at random moments of an update (RANDOM_RUNS, 50), kills
# at chosen renames of the switch itself (SWITCH_RUNS, 20; strace's fault
# injection), and two updaters started 0-5 s apart (PAIR_RUNS, 10). A program
# start is the real lorrow (its web folder then unreachable, so that it ends
# after its start) or the real velmor5, killed after a few seconds.
set -u
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-$(mktemp -d /tmp/update-kill-loop.XXXXXX)}
RANDOM_RUNS=${RANDOM_RUNS:-50}
SWITCH_RUNS=${SWITCH_RUNS:-20}
PAIR_RUNS=${PAIR_RUNS:-10}
KEYS=${KEYS:-1500}
DRIVER=$BUILD/bin/update-driver
SIGN=$BUILD/tools/package-sign
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LC_ALL=C
for tool in "$DRIVER" "$SIGN" "$BUILD/bin/lorrow" "$BUILD/bin/velmor5"; do
    [ -x "$tool" ] || { echo "missing $tool"; exit 2; }
done
mkdir -p "$WORK"
cd "$WORK" || exit 2
# The tools as they are now, whatever the build does meanwhile.
cp "$DRIVER" "$SIGN" .
DRIVER=$WORK/update-driver
SIGN=$WORK/package-sign
rm -rf pristine web web.off inst secret.key
mkdir -p pristine/update web

# The web folder over HTTP, for as long as the script runs.
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$WORK" "$PORT" >http.log 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null' EXIT
for ((i = 0; i < 100; i++)); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $PORT), 1)" 2>/dev/null && break
    sleep 0.1
done

# The old installation and the new package: the real programs (the new ones
# with a mark appended), key files, one file only the old one has and one
# only the new one brings.
python3 - "$BUILD/bin" "$KEYS" <<'EOF'
import os, shutil, stat, sys, zipfile
bin_dir, keys = sys.argv[1], int(sys.argv[2])
def put(path, data, mode=0o644):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)
programs = {p: open(os.path.join(bin_dir, p), "rb").read() for p in ("velmor5", "lorrow")}
old, new = {}, {}
for p, data in programs.items():
    old[p] = (data, 0o755)
    new[p] = (data + b"\n#new release\n", 0o755)
for p in ("key-selvik", "tolvik5"):
    old[p] = (b"old " + p.encode(), 0o755)
    new[p] = (b"new " + p.encode(), 0o755)
for i in range(keys):
    name = "model/M%02d/K%04d.vif" % (i % 40, i)
    old[name] = (b"old key %d\n" % i * 20, 0o644)
    new[name] = (b"new key %d\n" % i * 20, 0o644)
old["model/gone.vif"] = (b"only old", 0o644)
new["model/added/new.vif"] = (b"only new", 0o644)
for name, (data, mode) in old.items():
    put(os.path.join("pristine", name), data, mode)
with zipfile.ZipFile("web/vm_update.lcf", "w", zipfile.ZIP_DEFLATED) as z:
    for name, (data, mode) in new.items():
        info = zipfile.ZipInfo(name, (2026, 12, 11, 15, 0, 0))
        info.external_attr = (stat.S_IFREG | mode) << 16
        info.create_system = 3
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data)
def listing(files):
    return "".join(n + "\n" for n in sorted(files)).encode("utf-16-le")
put("pristine/update/vm_update.old", listing(old))
for which, files in (("old", old), ("new", new)):
    with open("expected." + which, "w") as f:
        for n in sorted(files):
            import hashlib
            f.write("%s  %s\n" % (hashlib.sha256(files[n][0]).hexdigest(), n))
EOF
"$SIGN" keygen secret.key pristine/package.pub >/dev/null || exit 2
printf '[Server]\r\nURL=http://127.0.0.1:%s/web/\r\nFile1=vm_update.lcf\r\nFile2=vm_update.lcf.sig\r\n[Program]\r\nExe=\r\nTitle=\r\n' \
    "$PORT" >pristine/update/update.ini
(cd web && "$SIGN" sign ../secret.key vm_update.lcf >/dev/null \
    && printf '[Update]\r\nVM=2026-12-11 15:00:00\r\n' >server_update.ini \
    && "$SIGN" manifest ../secret.key server_update.ini vm_update.lcf vm_update.lcf.sig >/dev/null) || exit 2

# A fresh copy of the old installation (hard links: an update renames and
# deletes, it never writes into an installed file).
reset() {
    rm -rf inst
    cp -al pristine inst
}

# What the installation holds: "old", "new", or "mixed" with the count of
# files as the old and the new one have them, of files missing, of withdrawn
# files left beside new ones and of files neither has; and any staging left.
state() {
    python3 - inst expected.old expected.new <<'EOF'
import hashlib, os, sys
inst, old_list, new_list = sys.argv[1:4]
def listing(path):
    out = {}
    for line in open(path):
        digest, name = line.rstrip("\n").split("  ", 1)
        out[name] = digest
    return out
old, new = listing(old_list), listing(new_list)
actual = {}
for folder, folders, files in os.walk(inst):
    rel = os.path.relpath(folder, inst)
    if rel == "update":
        folders[:] = []
        continue
    for f in files:
        name = os.path.normpath(os.path.join(rel, f))
        if name != "package.pub":
            with open(os.path.join(folder, f), "rb") as data:
                actual[name] = hashlib.sha256(data.read()).hexdigest()
if actual == old:
    text = "old"
elif actual == new:
    text = "new"
else:
    as_old = sum(1 for n, d in actual.items() if old.get(n) == d)
    as_new = sum(1 for n, d in actual.items() if new.get(n) == d and old.get(n) != d)
    # Missing: a file both have, or one only the new one has once new files are in.
    missing = sum(1 for n in set(old) | set(new)
                  if n not in actual and ((n in old and n in new) or (n in new and as_new > 0)
                                          or (n in old and as_new == 0)))
    withdrawn = sum(1 for n in actual if n in old and n not in new and as_new > 0)
    other = sum(1 for n, d in actual.items() if old.get(n) != d and new.get(n) != d)
    text = "mixed (%d old, %d new, %d missing, %d withdrawn left, %d other)" % (as_old, as_new, missing, withdrawn, other)
left = sorted(n for n in os.listdir(os.path.join(inst, "update"))
              if n.startswith((".vm_update.new", ".vm_update.replaced", ".fetch")))
print(text + (" left: " + " ".join(left) if left else ""))
EOF
}

# Over a loop's log: how many program starts found the installation whole,
# and the files missing and withdrawn files left after all of them.
count_missing() {
    python3 - "$1" <<'EOF'
import re, sys
starts = whole = missing = withdrawn = 0
for line in open(sys.argv[1]):
    after = line.rsplit("after start: ", 1)[-1]
    starts += 1
    if after.startswith(("old", "new")) and "left:" not in after:
        whole += 1
    m = re.search(r"(\d+) missing, (\d+) withdrawn left", after)
    if m:
        missing += int(m.group(1))
        withdrawn += int(m.group(2))
print("  after %d starts: %d whole, %d not; %d files missing, %d withdrawn files left"
      % (starts, whole, starts - whole, missing, withdrawn))
EOF
}

# One program start of the installation. velmor5 starts lorrow in its turn:
# the web folder comes back only once that one has ended too (it holds the
# updater's lock while it lives), so that it never updates the next copy.
start_program() {
    mv web web.off
    if [ $(($1 % 2)) -eq 0 ]; then
        (cd inst && timeout 30 ./lorrow >/dev/null 2>&1)
    else
        # Its window never closes by itself: it is ended once nothing of an
        # interrupted run is left (or after a minute).
        (cd inst && exec ./velmor5 >/dev/null 2>&1) &
        local program=$! waited=0
        sleep 3
        while [ $waited -lt 570 ] && ls -A inst/update | grep -qE '^\.(vm_update\.(new|replaced)|fetch)'; do
            sleep 0.1
            waited=$((waited + 1))
        done
        kill -KILL $program 2>/dev/null
        wait $program 2>/dev/null
        flock -w 60 inst/update/.lock.updater true
    fi
    mv web.off web
}

tally() { sort | uniq -c | sed 's/^/  /'; }

# A whole run, timed, and the renames it makes.
reset
begin=$(date +%s.%N)
"$DRIVER" "$WORK/inst" >/dev/null
status=$?
duration=$(python3 -c "print(round($(date +%s.%N) - $begin, 2))")
echo "clean run: exit $status, $duration s, installation $(state)"
reset
strace -f -qq -e trace=renameat -o renames.log "$DRIVER" "$WORK/inst" >/dev/null
total=$(grep -c 'renameat(' renames.log)
first=$(grep 'renameat(' renames.log | grep -n 'vm_update.new.journal' | head -1 | cut -d: -f1)
echo "renames in a run: $total; the journal is renamed into place at $first"

echo "== $RANDOM_RUNS kills at random moments, each followed by a program start"
for ((k = 0; k < RANDOM_RUNS; k++)); do
    reset
    "$DRIVER" "$WORK/inst" >/dev/null 2>&1 &
    pid=$!
    sleep "$(python3 -c "import random; print(random.uniform(0, $duration))")"
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    before=$(state)
    start_program $k
    echo "kill $k: $before -> after start: $(state)"
done | tee random.log | sed 's/kill [0-9]*: .* -> //' | tally
count_missing random.log

echo "== $SWITCH_RUNS kills at renames of the switch, each followed by a program start"
for ((k = 0; k < SWITCH_RUNS; k++)); do
    reset
    n=$((first + (total - first) * k / SWITCH_RUNS))
    strace -f -qq -o /dev/null -e trace=renameat -e inject=renameat:signal=KILL:when=$n \
        "$DRIVER" "$WORK/inst" >/dev/null 2>&1
    before=$(state)
    start_program $k
    echo "rename $n: $before -> after start: $(state)"
done | tee switch.log | sed 's/rename [0-9]*: .* -> //' | tally
count_missing switch.log

echo "== $PAIR_RUNS pairs of updaters started 0-5 s apart"
for ((k = 0; k < PAIR_RUNS; k++)); do
    reset
    gap=$(python3 -c "import random; print(round(random.uniform(0, 5), 2))")
    "$DRIVER" "$WORK/inst" >first.out 2>&1 &
    a=$!
    sleep "$gap"
    "$DRIVER" "$WORK/inst" >second.out 2>&1
    rb=$?
    wait $a
    ra=$?
    after=$(state)
    start_program $k
    echo "gap ${gap}s: exits $ra/$rb: $after; after start: $(state)"
done | tee pairs.log | sed 's/gap [0-9.]*s: //' | tally
count_missing pairs.log
