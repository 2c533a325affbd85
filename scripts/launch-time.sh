#!/usr/bin/env bash
# Times, under Xvfb, the start of the program until its window is on screen
# (mapped and viewable), with a fresh user folder each time so that no office
# of the program is running yet. Prints one time per run in milliseconds.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
program=$(realpath "${TABLORNIS_PROGRAM:-build/tablornis}")

xvfb-run -a -s "-screen 0 800x640x24" bash -c '
  set -euo pipefail
  program=$1 runs=$2
  for run in $(seq "$runs"); do
    home=$(mktemp -d)
    mkdir -p "$home/Desktop"
    start=$(date +%s%N)
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache "$program" & pid=$!
    shown=
    for _ in $(seq 2000); do
      id=$(xwininfo -root -tree 2>/dev/null | awk "/\\(\"tablornis\" \"Tablornis\"\\)/ {print \$1; exit}")
      if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then shown=$(date +%s%N); break; fi
    done
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -rf "$home"
    [ -n "$shown" ] || { echo "run $run: the window did not appear" >&2; exit 1; }
    echo "run $run: $(( (shown - start) / 1000000 )) ms"
  done
' bash "$program" "$runs"
