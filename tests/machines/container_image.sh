#!/usr/bin/env bash
# Builds the image of container/Containerfile, unchanged, from the Debian
# package in DEB_DIR, under the name the Kubernetes recipe gives it, and
# checks what it is: the package's version in its name, a user that is not
# root, `tablornis --convert` as its entry point.
# These machines reach Debian's archive but no container registry: the base
# image is made here, as the registry's is made (a minimal Debian 12 without
# manuals, documentation and translations), unless there is one already.
#   container_image.sh SOURCE_DIR DEB_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
deb_dir=$(readlink -f "$2")
podman=$(dirname "$(readlink -f "$0")")/podman.sh
base=docker.io/library/debian:bookworm-slim
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

debs=("$deb_dir"/tablornis_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one package in $deb_dir: ${debs[*]}"; exit 1; }
image=$(sed -n 's/^ *image: *//p' "$source_dir/docs/kubernetes-indexed-job.yaml")
version=$(dpkg-deb -f "${debs[0]}" Version)
[ "${image##*:}" = "$version" ] || fail "the recipe's image $image is not tagged with the package's version $version"

if ! "$podman" image exists "$base"; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    start=$SECONDS
    slim=()
    for path in /usr/share/doc/\* /usr/share/man/\* /usr/share/info/\* /usr/share/locale/\* /usr/share/groff/\* \
                /usr/share/lintian/\*; do
        slim+=("--dpkgopt=path-exclude=$path")
    done
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
    "${as_root[@]}" mmdebstrap --variant=minbase "${slim[@]}" --dpkgopt='path-include=/usr/share/doc/*/copyright' \
        bookworm "$work/base.tar" </dev/null >"$work/mmdebstrap.log" 2>&1 \
        || { tail -20 "$work/mmdebstrap.log"; echo "FAIL: mmdebstrap"; exit 1; }
    "$podman" import -q "$work/base.tar" "$base" >/dev/null
    echo "base image made in $((SECONDS - start)) s"
fi

start=$SECONDS
"$podman" rmi -f "$image" >/dev/null 2>&1 || true
"$podman" build -q --pull=never --network host -f "$source_dir/container/Containerfile" -t "$image" "$deb_dir" >/dev/null \
    || { echo "FAIL: podman build"; exit 1; }
echo "image $image built in $((SECONDS - start)) s, $("$podman" image inspect --format '{{.Size}}' "$image") bytes"

user=$("$podman" image inspect --format '{{.Config.User}}' "$image")
[[ "$user" =~ ^[1-9][0-9]*$ ]] || fail "the image's user is \"$user\", not a user id other than root's"
entrypoint=$("$podman" image inspect --format '{{json .Config.Entrypoint}}' "$image")
[ "$entrypoint" = '["tablornis","--convert"]' ] || fail "the entry point is $entrypoint"
said=$("$podman" run --rm --network none "$image" --version 2>&1) || fail "--version: $said"
[ "$said" = "tablornis $version" ] || fail "--version says: $said"
# The offices' profile is prepared in the image, readable by any user.
"$podman" run --rm --network none --user 1000680000:0 --entrypoint sh "$image" -c \
    'test -r "$TABLORNIS_OFFICE_PROFILE/user/registrymodifications.xcu"' \
    || fail "the image holds no prepared office profile that any user can read"
# A conversion through the entry point, as the image's own user, on a
# read-only root with a volume and /tmp to write.
out=$(mktemp -d)
chmod a+rwx "$out"
said=$("$podman" run --rm --network none --read-only --tmpfs /tmp -v "$out:/data" "$image" \
       --out /data /usr/share/tablornis/Samples/Inventory.ods 2>&1) || fail "a conversion ended with $?: $said"
documents=$(cd "$out" && ls -A | paste -sd' ')
[ "$documents" = "Inventory_Reorder.odt Inventory_Stock.odt" ] || fail "the conversion made \"$documents\": $said"
# The documents belong to the image's user.
"$podman" run --rm --network none --user 0 -v "$out:/data" --entrypoint sh "$image" -c 'rm -f /data/*.odt'
rmdir "$out"

# Every library that a program or library of the image asks for is there
# (the office's own ones are found in its folder), the drivers left out too.
missing=$("$podman" run --rm --network none --entrypoint sh "$image" -c '
    for file in /usr/bin/* /usr/lib/*/*.so* /usr/lib/*/tablornis/*.so /usr/lib/libreoffice/program/*.so \
                /usr/lib/libreoffice/program/soffice.bin; do
        ldd "$file" 2>/dev/null | sed -n "s/^\t\(.*\) => not found/\1/p" | while read -r library; do
            [ -e "/usr/lib/libreoffice/program/$library" ] || echo "$file: $library"
        done
    done')
[ -z "$missing" ] || fail "libraries not found: $missing"

[ "$failures" -eq 0 ] && echo "image ok: $image"
exit "$failures"
