#!/usr/bin/env bash
# Seconds from a copy's start until its first document exists, alone and
# while a second copy converts. Runs each case RUNS times and prints them.
#   bench/first-document.sh BENCH_BINARY_DIR [RUNS]
set -euo pipefail
bin=${1:?usage: first-document.sh BENCH_BINARY_DIR [RUNS]}
runs=${2:-5}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config

"$bin/tablornis-make-workbooks" "$work/books" 12 >/dev/null
mkdir -p "$work/other"
"$bin/tablornis-bench" --out "$work/other" "$work"/books/*.ods >/dev/null 2>&1 # a warm profile

first_document() {
    local out=$work/out-$RANDOM
    mkdir -p "$out"
    local start=$(date +%s.%N)
    "$bin/tablornis-bench" --out "$out" "$work/books/book001.ods" >/dev/null 2>&1 &
    local pid=$!
    while [ -z "$(ls "$out")" ]; do kill -0 $pid 2>/dev/null || { echo "no document" >&2; exit 1; }; sleep 0.01; done
    local end=$(date +%s.%N)
    wait $pid || true
    echo "$end - $start" | bc
}

for case in alone beside-second-copy; do
    other=
    if [ $case = beside-second-copy ]; then
        rm -rf "$work/other"/*
        "$bin/tablornis-bench" --out "$work/other" "$work"/books/*.ods "$work"/books/*.ods >/dev/null 2>&1 &
        other=$!
        while [ -z "$(ls "$work/other")" ]; do sleep 0.05; done
    fi
    printf '%s:' $case
    for _ in $(seq "$runs"); do printf ' %.2f' "$(first_document)"; done
    echo
    [ -z "$other" ] || { kill $other; wait $other 2>/dev/null || true; }
done
