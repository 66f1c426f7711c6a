#!/usr/bin/env bash
# Starts each program with a hostile file where it reads one of its own
# files at start (a 2 GB sparse file, then a pipe) and prints, per program,
# place and kind: the seconds until its first window is on the screen, the
# same for a normal start, its peak memory, and what it said it refused.
# A measurement run for a person to read, not a test. Needs Xvfb, xwininfo.
#   scripts/outside-files-check.sh [build folder, default build/ci]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
export ASAN_OPTIONS=detect_leaks=0
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb

# Seconds since the epoch, with fractions.
now() { date +%s.%N; }

# The name of the first viewable top-level window, or nothing.
first_window() {
    xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}' | while read -r id; do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p'
            break
        fi
    done
}

# run PROGRAM PLACE KIND: prints "seconds peak-MB window | refusal".
run() {
    local program=$1 place=$2 kind=$3
    local t; t=$(mktemp -d /tmp/outside-XXXXXX)
    local dir=$t/program
    mkdir -p "$dir/update" "$t/config/Velmor" "$t/run"
    chmod 700 "$t/run"
    ln "$build/bin/$program" "$dir/$program" 2>/dev/null || cp "$build/bin/$program" "$dir/$program"
    [ "$place" = tolvik.lcf ] || mkdir -p "$dir/model"
    local profile="$t/config/Velmor/Velmor 5.ini"
    [ "$program" = tolvik5 ] && profile="$t/config/Velmor/Pocket Velmor.ini"
    printf '[General]\nLanguage=Chinese\n[MACHINING]\nPORT=COM3\n' > "$profile"
    local target=
    case $place in
        update.ini) target=$dir/update/update.ini ;;
        profile) target=$profile ;;
        lock) target=lock ;;
        tolvik.lcf) target=$dir/tolvik.lcf ;;
    esac
    if [ "$place" = lock ]; then
        # The lock of this program file, as the handheld names it.
        local hash; hash=$(printf '%s' "$dir/$program" | sha1sum | cut -c1-16)
        target=$t/run/tolvik5-$hash.lock
    fi
    if [ -n "$target" ]; then
        rm -f "$target"
        case $kind in
            sparse) truncate -s 2G "$target" ;;
            fifo) mkfifo "$target" ;;
            bomb) python3 - "$target" <<'EOF'
import sys, zipfile
# 1 GiB of zeros in 64 entries of 16 MiB: about 1 MB of archive.
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    block = b'\0' * (16 << 20)
    for i in range(64):
        z.writestr(f'model/part{i:02}.bin', block)
EOF
            ;;
        esac
    fi
    local t0; t0=$(now)
    XDG_CONFIG_HOME=$t/config XDG_RUNTIME_DIR=$t/run HOME=$t "$dir/$program" >"$t/out" 2>&1 &
    local pid=$!
    local seconds=timeout window=
    for _ in $(seq 1 200); do
        window=$(first_window)
        if [ -n "$window" ]; then
            seconds=$(echo "$(now) - $t0" | bc)
            break
        fi
        kill -0 $pid 2>/dev/null || { seconds=ended; break; }
        sleep 0.05
    done
    sleep 1
    local peak; peak=$(awk '/VmHWM/ {printf "%.0f", $2 / 1024}' /proc/$pid/status 2>/dev/null)
    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    local said; said=$(grep -a 'refused:' "$t/out" | head -2 | sed 's/.*refused: //' | tr '\n' ' ')
    printf '%-10s %-11s %-6s %8s s %5s MB  [%s]  %s\n' "$program" "$place" "$kind" "$seconds" "${peak:-?}" \
        "$window" "$said"
    rm -rf "$t"
}

for program in velmor5 key-selvik tolvik5 lorrow; do
    run "$program" normal -
    for place in update.ini profile lock tolvik.lcf; do
        [ "$place" = lock ] && [ "$program" != tolvik5 ] && continue
        [ "$place" = tolvik.lcf ] && [ "$program" = lorrow ] && continue
        [ "$place" = update.ini ] && [ "$program" = tolvik5 ] && continue
        [ "$place" = profile ] && [ "$program" = lorrow ] && continue
        kinds="sparse fifo"
        [ "$place" = tolvik.lcf ] && kinds="fifo bomb"
        for kind in $kinds; do run "$program" "$place" "$kind"; done
    done
done
