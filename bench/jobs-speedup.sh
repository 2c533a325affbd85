#!/usr/bin/env bash
# Converts generated workbooks with `tablornis --convert --jobs N` for N = 1, 2,
# 4 and 8 in one sitting, and once with tablornis-bench (the window's run, one
# office) on the same files. Prints the time of each, the speed-up against
# --jobs 1, and the peak resident memory of the offices divided by their number.
#   bench/jobs-speedup.sh [BUILD_DIR] [WORKBOOKS]      (defaults: build 30)
set -euo pipefail
# One cache folder for every run, with the prepared office profile made
# before the first one, as it is for a user who has run the program before.
source "$(dirname "$0")/batch-setup.sh"

# Runs a command (its output dropped), samples the resident memory of every
# office whose command line names the given folder (its profile's) twice a
# second, and prints "<seconds> <peak kB>".
timed() {
  local folder=$1
  shift
  local start peak=0 kb
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    kb=$(ps -eo rss=,args= | awk -v f="$folder" 'index($0, f) && /soffice/ { s += $1 } END { print s + 0 }')
    ((kb > peak)) && peak=$kb
    sleep 0.5
  done
  wait "$pid" || echo "exit status $? from $*" >&2
  awk -v a="$start" -v b="$(date +%s.%N)" -v p="$peak" 'BEGIN { print b - a, p }'
}

documents() { find "$1" -name '*.odt' | wc -l; }

printf '%-16s %8s %9s %10s %14s\n' run seconds speed-up documents "office MB/job"

mkdir -p "$work/out-window"
read -r seconds kb < <(timed "$XDG_CACHE_HOME" "$build/bench/tablornis-bench" --out "$work/out-window" "$work"/books/*.ods)
printf '%-16s %8.1f %9s %10d %14d\n' tablornis-bench "$seconds" - "$(documents "$work/out-window")" $((kb / 1024))

base=
for jobs in 1 2 4 8; do
  out=$work/out-$jobs
  mkdir -p "$out"
  read -r seconds kb < <(timed "$XDG_CACHE_HOME" "$build/tablornis" --convert --jobs "$jobs" --out "$out" "$work/books")
  base=${base:-$seconds}
  printf '%-16s %8.1f %9.2f %10d %14d\n' "--jobs $jobs" "$seconds" "$(awk -v a="$base" -v b="$seconds" 'BEGIN { print a / b }')" \
    "$(documents "$out")" $((kb / 1024 / (jobs < count ? jobs : count)))
done
