#!/usr/bin/env bash
# Stages an install of the build tree given and checks that the launcher, the
# program module, the data the program reads, the menu entry, the icons and the
# manual page are in place, and that the staged program finds its data.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The launcher on PATH, the module in its own folder, the data under share/.
launcher=$root/bin/tablornis
modules=("$root"/lib*/tablornis/libtablornis-program.so)
module=${modules[0]}
data=$root/share/tablornis
[ -x "$launcher" ] && [ ! -L "$launcher" ] || fail "no launcher in bin"
[ -f "$module" ] || fail "no program module under $root/lib"
for file in x/o.cjs HAND-M.CUR drag.ico; do
  cmp -s "$build/$file" "$data/$file" || fail "$file not in $data"
done
if [ -d "$build/Samples" ]; then
  diff -r "$build/Samples" "$data/Samples" >/dev/null || fail "Samples not in $data"
fi

# The module's office libraries are loaded by the launcher, which running the
# staged program shows.
ldd "$launcher" | grep -q "not found" && fail "libraries not found: $(ldd "$launcher" | grep 'not found')"
for binary in "$launcher" "$module"; do
  readelf -d "$binary" | grep -q "R.*PATH" && fail "$binary carries a library search path"
done
"$(dirname "$0")/check_installed_program.sh" "$root" || fail "the installed program"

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
