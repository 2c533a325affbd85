#!/usr/bin/env bash
# Seconds the office takes to carry one sheet of a growing used area (10
# columns, every cell filled) into a document, in each paste mode, through
# tablornis-bench. A run that passes LIMIT seconds is cut and shown as ">LIMIT".
#   bench/paste-times.sh BENCH_BINARY_DIR [LIMIT] [CELLS...]
set -euo pipefail
bin=${1:?usage: paste-times.sh BENCH_BINARY_DIR [LIMIT] [CELLS...]}
limit=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 30000 60000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache TABLORNIS_OFFICE_TIMEOUT=$((limit * 2))

# A flat OpenDocument spreadsheet of ROWS x 10 text cells.
make_sheet() {
    local rows=$1 file=$2
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet><table:table table:name="Data">'
        awk -v rows="$rows" 'BEGIN { for (r = 1; r <= rows; r++) { printf "<table:table-row>"; for (c = 1; c <= 10; c++) printf "<table:table-cell office:value-type=\"string\"><text:p>r%dc%d</text:p></table:table-cell>", r, c; print "</table:table-row>" } }'
        echo '</table:table></office:spreadsheet></office:body></office:document>'
    } > "$file"
}

printf '%-8s %10s %10s %10s\n' cells keep plain picture
for cells in "${sizes[@]}"; do
    make_sheet $((cells / 10)) "$work/sheet$cells.fods"
    printf '%-8s' "$cells"
    for mode in keep plain picture; do
        mkdir -p "$work/out"
        line=$(timeout "$limit" "$bin/tablornis-bench" --mode $mode --out "$work/out" "$work/sheet$cells.fods" 2>/dev/null | head -1) || true
        seconds=$(cut -f1 <<<"$line")
        printf ' %10s' "${seconds:->$limit}"
        rm -rf "$work/out"
    done
    echo
done
