#!/usr/bin/env bash
# Builds the Debian source and binary package from a clean copy of the sources
# the way a distribution does (dpkg-buildpackage), lints them, checks what the
# binary depends on and where its files go, and runs the program unpacked into
# a throwaway root. With KEEP_DIR, the binary package is left there (alone),
# for the tests that install it elsewhere.
#   check_package.sh SOURCE_DIR [KEEP_DIR]
set -euo pipefail
source_dir=$(readlink -f "$1")
keep_dir=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$work/autopkgtest"
# The files a clone would have, with the changes not yet committed, and no
# build folders.
copy=$work/tablornis
mkdir "$copy"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && while IFS= read -r -d '' file; do
        [ -e "$file" ] && cp -P --parents "$file" "$copy"
    done; true)

# The compiler cache, where there is one, changes nothing in the package; the
# copy's folder is new on every run, so paths are taken relative to it.
if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$copy CCACHE_NOHASHDIR=1
fi
start=$SECONDS
# The source package too, for lintian's checks of it; the binary build is what
# `dpkg-buildpackage -us -uc -b` makes.
(cd "$copy" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 \
    || { tail -40 "$work/build.log"; echo "FAIL: dpkg-buildpackage"; exit 1; }
echo "dpkg-buildpackage: $((SECONDS - start)) s"
debs=("$work"/tablornis_*.deb)
deb=${debs[0]}
changes=("$work"/tablornis_*.changes)

# No error and no warning; an override must say why it holds.
lintian -EviIL +pedantic --fail-on error,warning "${changes[0]}" >"$work/lintian" 2>&1 || fail "lintian"
cat "$work/lintian"
for tag in hardening-no-bindnow hardening-no-fortify-functions binary-has-unneeded-section executable-in-usr-lib \
           custom-library-search-path maintscript-calls-ldconfig; do
    grep -q "^[EWIXP]: .* $tag" "$work/lintian" && fail "lintian still finds $tag"
done
for overrides in "$copy"/debian/*lintian-overrides; do
    [ -e "$overrides" ] || continue
    awk '/^[^#]/ && previous !~ /^#/ { print FILENAME ": " $0; bad = 1 } { previous = $0 } END { exit bad }' "$overrides" \
        || fail "an override without its reason"
done

version=$(sed -n 's/^project(Tablornis VERSION \([^ ]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version) is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libreoffice-calc libreoffice-writer libqt6core6 libqt6gui6 libqt6widgets6 libuno-cppu3; do
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qx "$package" || fail "does not depend on $package: $depends"
done

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
files=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
for file in ./usr/bin/tablornis ./usr/lib/$multiarch/tablornis/libtablornis-program.so \
            ./usr/share/tablornis/x/o.cjs ./usr/share/tablornis/HAND-M.CUR ./usr/share/tablornis/drag.ico \
            ./usr/share/tablornis/Samples/Inventory.ods ./usr/share/man/man1/tablornis.1.gz \
            ./usr/share/applications/tablornis.desktop ./usr/share/icons/hicolor/16x16/apps/tablornis.png \
            ./usr/share/icons/hicolor/256x256/apps/tablornis.png ./usr/share/metainfo/org.kestrafel.tablornis.metainfo.xml \
            ./usr/share/doc/tablornis/copyright ./usr/share/doc/tablornis/changelog.gz; do
    grep -qxF "$file" <<<"$files" || fail "$file is not in the package"
done
grep -v "^./usr/" <<<"$files" | grep -qvx "./" && fail "files outside /usr: $(grep -v '^./usr/' <<<"$files")"
dpkg-deb --ctrl-tarfile "$deb" | tar -x -O 2>/dev/null | grep -q ldconfig && fail "the package calls ldconfig"

root=$work/root
dpkg-deb -x "$deb" "$root"
for binary in "$root/usr/bin/tablornis" "$root/usr/lib/$multiarch/tablornis/libtablornis-program.so"; do
    readelf -d "$binary" | grep -q "R.*PATH" && fail "$binary carries a library search path"
done
desktop-file-validate "$root/usr/share/applications/tablornis.desktop" || fail "menu entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kestrafel.tablornis.metainfo.xml" || fail "metainfo is not valid"
"$(dirname "$0")/check_installed_program.sh" "$root/usr" || fail "the unpacked program"
# The package's own test, with the unpacked program first on PATH.
AUTOPKGTEST_TMP="$work/autopkgtest" PATH="$root/usr/bin:$PATH" sh "$copy/debian/tests/convert-workbook" \
    || fail "the package's test"

if [ -n "$keep_dir" ]; then
    mkdir -p "$keep_dir"
    rm -f "$keep_dir"/*.deb
    cp "$deb" "$keep_dir/"
fi
[ "$failures" -eq 0 ] && echo "package ok: $(basename "$deb")"
exit "$failures"
