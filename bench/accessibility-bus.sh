#!/usr/bin/env bash
# Runs a program on a virtual X server with a desktop's accessibility bus up,
# so that Qt's accessibility bridge is on as it is for a screen reader's user:
#   bench/accessibility-bus.sh build/bench/tablornis-list-bench 100000
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session "$(realpath "$0")" --inside "$@"
fi
shift
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill "$launcher"' EXIT
# The bridge asks for the bus once, at start: wait until the launcher answers.
for _ in $(seq 1 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@"
