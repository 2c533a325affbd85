#!/usr/bin/env bash
# Stages an install of the build tree given and checks that the program,
# its optional files, the launcher, the menu entry, the icons and the manual
# page are in place.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

program=$root/lib/tablornis
[ -x "$program/tablornis" ] || fail "no program in $program"
for file in x/o.cjs HAND-M.CUR drag.ico; do
  cmp -s "$build/$file" "$program/$file" || fail "$file not beside the program"
done
if [ -d "$build/Samples" ]; then
  diff -r "$build/Samples" "$program/Samples" >/dev/null || fail "Samples not beside the program"
fi

launcher=$root/bin/tablornis
[ -L "$launcher" ] || fail "no launcher link in bin"
[ "$(readlink -f "$launcher")" = "$(readlink -f "$program/tablornis")" ] || fail "launcher points to $(readlink "$launcher")"
case "$(readlink "$launcher")" in /*) fail "launcher link is absolute";; esac

ldd "$program/tablornis" | grep -q "not found" && fail "libraries not found: $(ldd "$program/tablornis" | grep 'not found')"
readelf -d "$program/tablornis" | grep -q "$(cd "$build" && pwd)" && fail "the installed program still looks into the build tree"

desktop=$root/share/applications/tablornis.desktop
desktop-file-validate "$desktop" || fail "menu entry is not valid"
grep -qx "Exec=tablornis %F" "$desktop" || fail "menu entry does not start the launcher with the files given"
for type in application/vnd.oasis.opendocument.spreadsheet application/vnd.oasis.opendocument.spreadsheet-template \
            application/vnd.sun.xml.calc application/vnd.sun.xml.calc.template; do
  grep "^MimeType=" "$desktop" | tr '=;' '\n\n' | grep -qx "$type" || fail "menu entry does not open $type"
done
grep -qx "Icon=tablornis" "$desktop" || fail "menu entry has no icon name"
grep -q "^.TH TABLORNIS 1" "$root/share/man/man1/tablornis.1" 2>/dev/null || fail "no manual page"
# a PNG's width and height are the big-endian words at bytes 16 and 20
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 32 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/tablornis.png
  [ -f "$icon" ] && [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done

[ "$failures" -eq 0 ] && echo "install layout ok"
exit "$failures"
