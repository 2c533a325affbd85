#!/usr/bin/env bash
# Seconds from a stop (the window's "Yes" to "Stop converting now?") to the
# run's end, while one sheet of CELLS cells (10 columns) converts in MODE:
# the run is stopped AFTER seconds after it began, once for each AFTER given;
# STEP+AFTER stops it AFTER seconds after the bar first named STEP
# ("storing+5": five seconds into storing the document).
# Prints each stop's seconds, the offices of the run left running after it,
# the files left in the output folder (none: the sheet was cut) and what the
# bar showed in work when it came.
#   bench/stop-times.sh BENCH_BINARY_DIR MODE CELLS [STEP+]AFTER...
set -euo pipefail
bin=${1:?usage: stop-times.sh BENCH_BINARY_DIR MODE CELLS AFTER...}
mode=${2:?mode}
cells=${3:?cells}
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache
source "$(dirname "$0")/flat-sheet.sh"

make_sheet $((cells / 10)) "$work/sheet.fods"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-12s %-8s %-8s %-6s %s\n' after stop offices files 'in work'
for after in "$@"; do
    mkdir -p "$work/out"
    stop_in=()
    [[ $after == *+* ]] && stop_in=(--stop-in "${after%+*}")
    "$bin/tablornis-bench" --mode "$mode" --out "$work/out" --stop-after "${after##*+}" "${stop_in[@]}" \
        "$work/sheet.fods" >"$work/stdout" 2>"$work/err" || true
    stop=$(awk '$1 == "stop" { print $2 }' "$work/stdout")
    left=$(pgrep -f -- "$work/cache" | wc -l || true)
    kept=$(find "$work/out" -type f | wc -l)
    message=$(grep -m1 '^STOP' "$work/err" | cut -c6- | head -c 80)
    printf '%-12s %-8s %-8s %-6s %s\n' "$after" "${stop:--}" "$left" "$kept" "$message"
    rm -rf "$work/out"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
