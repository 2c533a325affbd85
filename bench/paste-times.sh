#!/usr/bin/env bash
# Seconds the office takes to carry one sheet of a growing used area (10
# columns, every cell filled) into a document, in each paste mode, through
# tablornis-bench, with the office's processor seconds and its peak resident
# memory in MB (the processor time tells more on a busy machine). A run that
# passes LIMIT seconds is cut and shown as ">LIMIT"; a "!" marks a document
# that was reported short or not made. Where the build has
# tablornis-proof-bench, the proof's own seconds in the table modes follow
# ("proof <seconds>/<office processor seconds>", in "keep" with the look
# proof's own seconds as "look <seconds>"), timed on the stored document.
# With PASTE_LOOKS=1 the cells carry looks: six cell styles (bold on a
# ground, italic in red, another font at 14 pt, 8 pt at the top, borders,
# centred) and the default, cycling over the cells. PASTE_FORMATS names the
# formats the documents are stored as (default odt), each mode in each.
#   [PASTE_MODES="keep ..."] [PASTE_FORMATS="odt docx pdf"] [PASTE_LOOKS=1] bench/paste-times.sh BENCH_BINARY_DIR [LIMIT] [CELLS...]
set -euo pipefail
bin=${1:?usage: paste-times.sh BENCH_BINARY_DIR [LIMIT] [CELLS...]}
limit=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)
modes=(${PASTE_MODES:-keep plain picture})
formats=(${PASTE_FORMATS:-odt})
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache TABLORNIS_OFFICE_TIMEOUT=$((limit * 2))

source "$(dirname "$0")/flat-sheet.sh"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s' cells
for mode in "${modes[@]}"; do for to in "${formats[@]}"; do printf ' %44s' "$mode $to"; done; done
echo
for cells in "${sizes[@]}"; do
    make_sheet $((cells / 10)) "$work/sheet$cells.fods"
    printf '%-8s' "$cells"
    for mode in "${modes[@]}"; do for to in "${formats[@]}"; do
        mkdir -p "$work/out"
        line=$(timeout "$limit" "$bin/tablornis-bench" --mode "$mode" --to "$to" --office-memory --out "$work/out" \
            "$work/sheet$cells.fods" 2>"$work/err" | head -1) || true
        seconds=$(cut -f1 <<<"$line")
        peak=$(awk '/^memory/ { if (NF >= 5) printf "/%s %dMB", $5, $4 / 1024 }' "$work/err")
        mark=$(grep -q '^ERROR' "$work/err" && echo '!' || true)
        proof=
        document=$work/out/sheet${cells}_Data.$to
        if [ "$mode" != picture ] && [ "$to" != pdf ] && [ -x "$bin/tablornis-proof-bench" ] && [ -f "$document" ]; then
            proof=$("$bin/tablornis-proof-bench" --mode "$mode" "$work/sheet$cells.fods" "$document" \
                2>/dev/null | awk -F'\t' '{ printf " proof %s/%s", $1, $2; if (NF >= 4) printf " look %s", $4 }') || true
        fi
        printf ' %44s' "${seconds:->$limit}$mark$peak$proof"
        rm -rf "$work/out"
    done; done
    echo
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
