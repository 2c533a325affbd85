#!/usr/bin/env bash
# Runs the program installed under ROOT (a staged or unpacked /usr): its
# command line starts, and its window reads the skin, the hand pointer and the
# samples from ROOT/share/tablornis, where the install put them.
#   check_installed_program.sh ROOT
set -euo pipefail
root=$(readlink -f "$1")
program=$root/bin/tablornis
data=$root/share/tablornis
work=$(mktemp -d)
tracer=
end_program() {
    # The program ends its office on a termination signal; strace ends with it.
    [ -s "$work/pid" ] && kill -TERM "$(cat "$work/pid")" 2>/dev/null || true
    [ -n "$tracer" ] && wait "$tracer" 2>/dev/null || true
    tracer=
}
trap 'end_program; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$(env -i PATH=/usr/bin:/bin "$program" --help) || fail "--help ended with $?"
grep -q "^usage: tablornis --convert" <<<"$help" || fail "--help shows no usage: $help"

# The window on a first start, its file calls traced (the main thread's, where
# the window loads): once the samples are listed, the skin and pointer are read.
env -i PATH=/usr/bin:/bin HOME="$work" QT_QPA_PLATFORM=offscreen \
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work" \
    strace -o "$work/trace" -e trace=openat,access \
    sh -c 'echo $$ >"$0/pid"; exec "$1"' "$work" "$program" >"$work/output" 2>&1 &
tracer=$!
for _ in $(seq 600); do
    grep -q "\"$data/Samples/Timetable.ods\"" "$work/trace" 2>/dev/null && break
    kill -0 "$tracer" 2>/dev/null || break
    sleep 0.1
done
end_program
for file in x/o.cjs HAND-M.CUR Samples/Inventory.ods "Samples/Quarterly Sales.ods" Samples/Timetable.ods; do
    grep -q "^openat(.*\"$data/$file\", .*) = [0-9]" "$work/trace" || fail "the window did not read $data/$file"
done
[ "$failures" -eq 0 ] || { echo "--- program output"; cat "$work/output"; }

[ "$failures" -eq 0 ] && echo "installed program ok: $program"
exit "$failures"
