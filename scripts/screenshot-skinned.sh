#!/usr/bin/env bash
# Takes a screenshot of the skinned main window under a virtual X server and
# writes it to the file given (docs/screenshot.png by default). The program
# keeps its settings and its office's profile in a throw-away folder, so no
# settings of yours are read or written; its home is a plain user's home that
# need not exist, so the output folder shows as that user's desktop.
set -euo pipefail

# Inside the virtual display: start the program in a process group of its own
# (its office goes with it), wait for its window, capture it, end the group.
if [ "${1:-}" = "--inside" ]; then
    program=$2 out=$3 window=""
    setsid "$program" &
    pid=$!
    for _ in $(seq 1 240); do
        window=$(xwininfo -root -tree | awk '/\("tablornis" "Tablornis"\)/ { print $1; exit }')
        [ -n "$window" ] && xwininfo -id "$window" | grep -q "IsViewable" && break
        window=""
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before showing its window" >&2; exit 1; }
        sleep 0.5
    done
    [ -n "$window" ] || { echo "no window after two minutes" >&2; kill -- -"$pid"; exit 1; }
    sleep 1 # let the first paint finish
    import -window "$window" "$out"
    kill -- -"$pid"
    wait "$pid" || true
    exit 0
fi

cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshot.png}")
build=${BUILD_DIR:-build}
[ -x "$build/tablornis" ] || scripts/build.sh "$build"
mkdir -p "$(dirname "$out")"

state=$(mktemp -d /tmp/tablornis-screenshot.XXXXXX)
trap 'rm -rf "$state"' EXIT
mkdir -m 700 "$state/runtime"
HOME=/home/alex XDG_CONFIG_HOME=$state/config XDG_CACHE_HOME=$state/cache XDG_RUNTIME_DIR=$state/runtime \
    QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$(realpath "$0")" --inside "$(realpath "$build/tablornis")" "$out"
echo "$out"
