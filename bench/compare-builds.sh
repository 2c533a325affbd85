#!/usr/bin/env bash
# Converts the same workbooks with two builds' `tablornis --convert`, in every
# mode, and compares what their documents say (the texts of their tables, the
# texts their pictures draw) and what their reports say, sheet by sheet.
# Prints each difference and a count for each mode.
#   bench/compare-builds.sh OLD_TABLORNIS NEW_TABLORNIS WORKBOOKS_DIR OUT_DIR
# (`tablornis-make-workbooks --varied DIR N` makes varied workbooks to compare on.)
set -euo pipefail
old=$1 new=$2 books=$3 out=$4
for mode in keep plain picture; do
  for build in old new; do
    program=$old
    [ "$build" = new ] && program=$new
    rm -rf "$out/$build/$mode" "$out/$build-$mode.json"
    mkdir -p "$out/$build/$mode"
    "$program" --convert --mode "$mode" --ext '*' --out "$out/$build/$mode" --report "$out/$build-$mode.json" \
      "$books" >"$out/$build-$mode.log" 2>&1 || true
  done
done
python3 "$(dirname "$0")/compare_documents.py" "$out"
