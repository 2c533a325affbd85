#!/usr/bin/env bash
# Turns the flat spreadsheets under data/samples into the .ods files of the
# "Samples" folder, with the office in a private profile.
# Usage: make-samples.sh SOFFICE OUTPUT_FOLDER PROFILE_FOLDER SOURCE.fods...
set -euo pipefail

soffice=$1
out=$2
profile=$3
shift 3

mkdir -p "$out" "$profile"
profile_url="file://$(cd "$profile" && pwd)"

convert() {
  "$soffice" --headless --invisible --nologo --norestore --nodefault --nolockcheck \
    "-env:UserInstallation=$profile_url" --convert-to ods --outdir "$out" "$@" >/dev/null 2>&1 || true
}

missing() {
  local source
  for source in "$@"; do
    local name
    name=$(basename "$source" .fods)
    [ -s "$out/$name.ods" ] || return 0
  done
  return 1
}

# A fresh profile may end the first start after creating itself: try again.
rm -f "$out"/*.ods
for attempt in 1 2 3; do
  missing "$@" || exit 0
  convert "$@"
done
if missing "$@"; then
  echo "make-samples.sh: the office did not convert every sample into $out" >&2
  exit 1
fi
