#!/usr/bin/env bash
# What shards cost on one machine: generated workbooks converted by one
# `tablornis --convert --jobs 3`, then by three `--shard K/3 --jobs 1` side by
# side (the same three offices on the same processors, so the difference is
# the overhead of a process for each part, not a speed-up). Prints the wall
# and processor seconds of each (the offices' included), and the report's
# bytes per file. The parts follow from a hash of the names, so they are
# equal only on average: the largest one sets the time.
#   bench/shard-overhead.sh [BUILD_DIR] [WORKBOOKS]      (defaults: build 30)
set -euo pipefail
source "$(dirname "$0")/batch-setup.sh"
# The prepared office profile is made before the first timed run.
"$build/tablornis" --convert --out "$work" "$work/books/book001.ods" 2>/dev/null
rm -f "$work"/*.odt

TIMEFORMAT='%R %U %S'
printf '%-22s %8s %14s %10s\n' run seconds "cpu seconds" documents

mkdir -p "$work/one"
read -r wall user sys < <({ time "$build/tablornis" --convert --jobs 3 --out "$work/one" \
  --report "$work/one.jsonl" "$work/books" 2>/dev/null; } 2>&1)
printf '%-22s %8.1f %14.1f %10d\n' "1 shard, --jobs 3" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" \
  "$(find "$work/one" -name '*.odt' | wc -l)"

mkdir -p "$work/three"
read -r wall user sys < <({ time {
  for k in 0 1 2; do
    "$build/tablornis" --convert --shard "$k/3" --jobs 1 --out "$work/three" \
      --report "$work/three-$k.jsonl" "$work/books" 2>/dev/null &
  done
  wait
}; } 2>&1)
printf '%-22s %8.1f %14.1f %10d\n' "3 shards, --jobs 1" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" \
  "$(find "$work/three" -name '*.odt' | wc -l)"

echo "files per shard: $(for k in 0 1 2; do grep -c '"record":"file"' "$work/three-$k.jsonl"; done | paste -sd' ')"
files=$(grep -c '"record":"file"' "$work/one.jsonl")
bytes=$(grep '"record":"file"' "$work/one.jsonl" | wc -c)
echo "report: $((bytes / files)) bytes per file ($files files, 3 sheets each), summary line $(grep '"record":"summary"' "$work/one.jsonl" | wc -c) bytes"
