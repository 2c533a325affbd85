#!/usr/bin/env bash
# The container image against the office's own: the image's size beside one
# built on the same base with LibreOffice Calc and Writer and the same fonts
# alone; and the seconds from `podman run` until the first document exists,
# against the same conversion by the same package's program outside any
# container (unpacked from the package), each with an empty cache as a new
# pod has it, and outside also with the cache of an earlier run; in the
# container also without the profile the image prepares.
#   bench/container-first-document.sh BUILD_DIR IMAGE DEB [RUNS]
set -euo pipefail
build=$(cd "${1:?usage: container-first-document.sh BUILD_DIR IMAGE DEB [RUNS]}" && pwd)
image=${2:?}
deb=$(readlink -f "${3:?}")
runs=${4:-5}
podman=$(cd "$(dirname "$0")/../tests/machines" && pwd)/podman.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/Containerfile" <<'EOF'
FROM docker.io/library/debian:bookworm-slim
RUN apt-get update \
 && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        libreoffice-calc libreoffice-writer fonts-liberation fonts-dejavu-core \
 && apt-get clean \
 && rm -rf /var/lib/apt/lists/*
EOF
"$podman" build -q --pull=never --network host -t localhost/tablornis-bench-office "$work" >/dev/null
size() { "$podman" image inspect --format '{{.Size}}' "$1"; }
base=$(size docker.io/library/debian:bookworm-slim)
office=$(size localhost/tablornis-bench-office)
full=$(size "$image")
"$podman" rmi localhost/tablornis-bench-office >/dev/null
echo "image: $((full / 1000000)) MB; base $((base / 1000000)) MB; the office's own on it $(((office - base) / 1000000)) MB; ours $(((full - office) / 1000000)) MB"

mkdir -p "$work/data/spreadsheets" "$work/root"
"$build/bench/tablornis-make-workbooks" "$work/data/spreadsheets" 1 >/dev/null
chmod -R a+rwX "$work/data"
dpkg-deb -x "$deb" "$work/root"

# Seconds from the command's start until a document is in documents/.
first_document() {
    rm -rf "$work/data/documents"
    mkdir -p "$work/data/documents"
    chmod a+rwx "$work/data/documents"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    while [ -z "$(ls "$work/data/documents")" ]; do
        kill -0 $pid 2>/dev/null || { echo "no document" >&2; exit 1; }
        sleep 0.01
    done
    end=$(date +%s.%N)
    wait $pid
    echo "$end - $start" | bc
}
in_container() {
    "$podman" run --rm --network none --read-only --read-only-tmpfs=false --tmpfs /tmp:rw,mode=1777 \
        --user 1000680000:0 --env HOME=/ -v "$work/data:/data" "$@" "$image" \
        --out documents spreadsheets/book001.ods
}
# As before the image held a prepared profile: each pod makes its own.
in_container_cold_profile() { in_container --env TABLORNIS_OFFICE_PROFILE=; }
outside() {
    (cd "$work/data" && XDG_CACHE_HOME=$1 TMPDIR=$work "$work/root/usr/bin/tablornis" --convert \
        --out documents spreadsheets/book001.ods)
}
outside_new_cache() {
    rm -rf "$work/cache"
    outside "$work/cache"
}
outside_warm_cache() { outside "$work/warm"; }

mkdir -p "$work/data/documents"
outside_warm_cache >/dev/null 2>&1 # makes the cache
for case in in_container in_container_cold_profile outside_new_cache outside_warm_cache; do
    printf '%s:' $case
    for _ in $(seq "$runs"); do printf ' %.2f' "$(first_document $case)"; done
    echo
done
