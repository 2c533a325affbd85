#!/usr/bin/env bash
# The code's layout as docs/layout.md draws it: each folder under src/ is a row
# of its table, and an include runs only from a row to one below it (or within
# its folder); every source file the page names is where it says.
#   check_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"
failures=0
page=docs/layout.md
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The table's rows, top first: | `src/NAME/` | ...
mapfile -t levels < <(sed -n 's/^| `src\/\([a-z_]*\)\/` |.*/\1/p' "$page")
[ ${#levels[@]} -gt 0 ] || { echo "FAIL: $page has no folder table"; exit 1; }
declare -A rank
for i in "${!levels[@]}"; do rank[${levels[$i]}]=$i; done

for dir in src/*/; do
    folder=$(basename "$dir")
    [ -n "${rank[$folder]+x}" ] || fail "src/$folder/ is not in the folder table of $page"
done

while IFS=: read -r file line include; do
    from=$(echo "$file" | cut -d/ -f2)
    to=$(echo "$include" | sed -n 's/.*#include "\([a-z_]*\)\/.*/\1/p')
    [ -n "$to" ] && [ "$to" != "$from" ] || continue
    [ -n "${rank[$to]+x}" ] || continue # generated headers and the like
    [ -n "${rank[$from]+x}" ] || continue
    [ "${rank[$to]}" -gt "${rank[$from]}" ] || fail "$file:$line includes $to/, which stands above $from/"
done < <(grep -rn '#include "[a-z_]*/' src --include='*.cpp' --include='*.h')

# Source files the page names, as `folder/name.cpp` or `name.cpp`.
while read -r name; do
    case $name in
        */*) [ -e "src/$name" ] || [ -e "$name" ] || fail "$page names $name, which is not there" ;;
        *) [ -n "$(find src tools bench -name "$name" -print -quit)" ] || fail "$page names $name, which is not there" ;;
    esac
done < <(grep -o '`[a-z_/]*\.\(cpp\|h\)`' "$page" | tr -d '`' | sort -u)

[ "$failures" -eq 0 ] || exit 1
echo "layout: ${#levels[@]} folders, includes point one way"
