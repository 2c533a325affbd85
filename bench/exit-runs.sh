#!/usr/bin/env bash
# Runs office_presence_test and the command line RUNS times each in a row,
# each from a fresh cache, and counts how they ended. The conversions take
# turns: a plain one; one whose office is killed while it starts; one whose
# office is killed once it answers (in the middle of the conversion's calls);
# one stopped by SIGTERM while its office starts; one stopped by SIGTERM while
# its office is held stopped (SIGSTOP) as it starts, so that it cannot answer.
# It prints the slowest end after each kind of signal (the program promises a
# second: it never waits for an office that cannot answer). An exit status other than the
# documented ones (0, 1; 130 after the signal), or anything left behind, is a
# failure. Run it beside other work: a busy machine shows timing faults.
#   bench/exit-runs.sh BUILD_DIR [RUNS]
set -uo pipefail
build=$(cd "${1:?usage: exit-runs.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-50}
work=$(mktemp -d)
# A sanitized build reports fontconfig's objects, freed only at its own end,
# unless the suite's suppressions are given, as ctest gives them.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/sanitizer/lsan.supp:print_suppressions=0}
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Offices whose profile lies under the folder (read with builtins only, so
# that no process of ours names it).
processes_under() {
    local file arguments
    for file in /proc/[0-9]*/cmdline; do
        mapfile -d '' -t arguments 2>/dev/null <"$file" || continue
        [[ "${arguments[*]}" != *"UserInstallation=file://$1"* ]] || { file=${file%/cmdline}; echo "${file#/proc/}"; }
    done
}

echo "office_presence_test, $runs runs"
declare -A presence=()
for run in $(seq "$runs"); do
    home=$work/presence-$run
    (cd "$build" && QT_QPA_PLATFORM=offscreen XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config \
        tests/office_presence_test >"$home.log" 2>&1)
    status=$?
    presence[$status]=$((${presence[$status]:-0} + 1))
    if [ $status -ne 0 ]; then
        fail "office_presence_test run $run: status $status"
        tail -5 "$home.log"
    fi
    [ -z "$(processes_under "$home")" ] || fail "office_presence_test run $run left an office"
    rm -rf "$home" "$home.log"
done
for status in "${!presence[@]}"; do echo "  status $status: ${presence[$status]} runs"; done

# A small workbook, made once by the office.
"$build/bench/tablornis-make-workbooks" "$work/books" 1 >/dev/null 2>&1 || { echo "no workbook"; exit 1; }
book=$work/books/book001.ods

echo "tablornis --convert, $runs runs, each with a fresh cache"
declare -A outcome=()
declare -A slowest=([signal-starting]=0 [signal-stalled]=0)
for run in $(seq "$runs"); do
    case $((run % 5)) in
    1) how=plain ;;
    2) how=killed-starting ;;
    3) how=killed-answering ;;
    4) how=signal-starting ;;
    0) how=signal-stalled ;;
    esac
    cache=$work/cache-$run
    tmp=$work/tmp-$run
    out=$work/out-$run
    mkdir -p "$tmp" "$out"
    XDG_CACHE_HOME=$cache TMPDIR=$tmp "$build/tablornis" --convert --jobs 1 --out "$out" "$book" 2>"$work/log-$run" &
    pid=$!
    office=
    if [ $how != plain ]; then
        # The office of the run, as soon as it is there (while it starts).
        while [ -z "$office" ] && kill -0 $pid 2>/dev/null; do
            office=$(processes_under "$cache" | head -1)
            [ -n "$office" ] || sleep 0.01
        done
    fi
    if [ -n "$office" ]; then
        group=$(ps -o pgid= -p "$office" | tr -d ' ')
        case $how in
        killed-starting) kill -KILL -- "-$group" 2>/dev/null ;;
        killed-answering)
            # Once an office listens on its pipe, it is taking the conversion's calls.
            while kill -0 $pid 2>/dev/null && ! ls /tmp/OSL_PIPE_"$(id -u)"_tablornis-"$(id -u)"-$pid-* >/dev/null 2>&1; do
                sleep 0.01
            done
            kill -KILL -- "-$(ps -o pgid= -p "$(processes_under "$cache" | head -1)" 2>/dev/null | tr -d ' ')" 2>/dev/null ;;
        signal-starting)
            start=$(date +%s%N)
            kill -TERM $pid ;;
        signal-stalled)
            kill -STOP -- "-$group" 2>/dev/null
            start=$(date +%s%N)
            kill -TERM $pid ;;
        esac
    fi
    wait $pid
    status=$?
    if [[ $how == signal-* ]] && [ -n "$office" ]; then
        took=$((($(date +%s%N) - start) / 1000000))
        [ $took -le ${slowest[$how]} ] || slowest[$how]=$took
    fi
    outcome["$how $status"]=$((${outcome["$how $status"]:-0} + 1))
    case "$how $status" in
    "plain 0" | "killed-starting 0" | "killed-starting 1" | "killed-answering 0" | "killed-answering 1" | "signal-starting 130" | "signal-stalled 130") ;;
    *) fail "run $run ($how): status $status"; cat "$work/log-$run" ;;
    esac
    [ -z "$(processes_under "$cache")" ] || fail "run $run ($how) left an office"
    [ -z "$(ls -A "$tmp")" ] || fail "run $run ($how) left temporary files: $(ls -A "$tmp")"
    ! ls /tmp/OSL_PIPE_"$(id -u)"_tablornis-"$(id -u)"-$pid-* >/dev/null 2>&1 || fail "run $run ($how) left a pipe"
    [ -z "$(ls -A "$cache/Kestrafel/Tablornis/offices" 2>/dev/null)" ] || fail "run $run ($how) left a profile"
    # An office left held stopped would stay so: it was counted above, and goes now.
    [ $how != signal-stalled ] || [ -z "$office" ] || kill -KILL -- "-$group" 2>/dev/null
    rm -rf "$cache" "$tmp" "$out" "$work/log-$run"
done
for key in "${!outcome[@]}"; do echo "  $key: ${outcome[$key]} runs"; done | sort
echo "  slowest end after SIGTERM while the office starts: ${slowest[signal-starting]} ms"
echo "  slowest end after SIGTERM while the office is held stopped: ${slowest[signal-stalled]} ms"
echo "failures: $failures"
[ $failures -eq 0 ]
