#!/usr/bin/env bash
# Makes the Debian package of the build tree given and checks what it depends
# on, the files it installs, its menu entry and its AppStream metadata.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
debs=("$work"/tablornis_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package made"; exit 1; }
deb=${debs[0]}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

depends=$(dpkg-deb -f "$deb" Depends)
for package in libreoffice-calc libreoffice-writer libqt6core6 libqt6gui6 libqt6widgets6 libuno-cppu3; do
  tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qx "$package" || fail "does not depend on $package: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '{ print $6, $7, $8 }')
for file in ./usr/bin/tablornis ./usr/lib/tablornis/tablornis ./usr/share/applications/tablornis.desktop \
            ./usr/share/icons/hicolor/16x16/apps/tablornis.png ./usr/share/icons/hicolor/256x256/apps/tablornis.png \
            ./usr/share/metainfo/org.kestrafel.tablornis.metainfo.xml; do
  grep -q "^$file\( \|$\)" <<<"$files" || fail "$file is not in the package"
done
grep -qx "./usr/bin/tablornis -> ../lib/tablornis/tablornis" <<<"$files" || fail "the launcher does not lead to the program"
grep -v "^./usr/" <<<"$files" | grep -q . && fail "files outside /usr: $(grep -v '^./usr/' <<<"$files")"

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/tablornis.desktop" || fail "menu entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kestrafel.tablornis.metainfo.xml" || fail "metainfo is not valid"
grep -q "<launchable type=\"desktop-id\">tablornis.desktop</launchable>" "$root/usr/share/metainfo/org.kestrafel.tablornis.metainfo.xml" \
  || fail "metainfo does not name the menu entry"

[ "$failures" -eq 0 ] && echo "package ok: $(basename "$deb")"
exit "$failures"
