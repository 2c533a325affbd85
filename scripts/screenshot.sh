#!/usr/bin/env bash
# Starts the program under Xvfb with a fresh user folder and saves a picture
# of its window as docs/screenshot.png (or the file given). Needs a build.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
program=${TABLORNIS_PROGRAM:-build/tablornis}
[ -x "$program" ] || { echo "no program at $program; build first" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Desktop"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"

xvfb-run -a -s "-screen 0 800x640x24 -dpi 96" bash -c '
  set -euo pipefail
  "$1" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  # Wait (at most 20 s) for the window to be mapped, then for its first paint.
  for _ in $(seq 200); do
    id=$(xwininfo -root -tree 2>/dev/null | awk "/\\(\"tablornis\" \"Tablornis\"\\)/ {print \$1; exit}")
    [ -n "$id" ] && xwininfo -id "$id" | grep -q "IsViewable" && break
    sleep 0.1
  done
  [ -n "${id:-}" ] || { echo "the window did not appear" >&2; exit 1; }
  sleep 1
  import -window "$id" "$2"
' bash "$program" "$out"
echo "saved $out"
