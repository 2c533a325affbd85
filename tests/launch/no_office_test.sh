#!/usr/bin/env bash
# The program where LibreOffice is not installed: in a private mount namespace
# the office's program folder (its libraries and soffice) is hidden. The
# program must start, say why and wait for the user at the presence message.
#   no_office_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
pid=

if readelf -d "$program" | grep -q 'NEEDED.*libuno'; then
    echo "FAIL: the launcher itself needs the office's libraries"; exit 1
fi

namespace=(unshare --mount)
[ "$(id -u)" -eq 0 ] || namespace=(unshare --mount --map-root-user)
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
"${namespace[@]}" sh -c 'mount -t tmpfs none /usr/lib/libreoffice/program && exec "$0"' "$program" 2>"$work/stderr" &
pid=$!

for _ in $(seq 300); do
    grep -q 'LibreOffice could not be loaded' "$work/stderr" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
cat "$work/stderr"
grep -q 'LibreOffice could not be loaded: .*libuno' "$work/stderr" || { echo "FAIL: no word of the missing office"; exit 1; }
# The message box is up and waits for an answer.
kill -0 $pid 2>/dev/null || { wait $pid; echo "FAIL: the program ended with $? instead of asking"; exit 1; }

# A batch conversion has no window to ask in: it says why and fails at once.
status=0
"${namespace[@]}" sh -c 'mount -t tmpfs none /usr/lib/libreoffice/program && exec "$0" --convert --beside x.ods' \
    "$program" 2>"$work/batch" || status=$?
cat "$work/batch"
[ "$status" -eq 75 ] && grep -q 'LibreOffice could not be loaded' "$work/batch" \
    || { echo "FAIL: the batch conversion without the office ended with $status"; exit 1; }
echo "PASS"
