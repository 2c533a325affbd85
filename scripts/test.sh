#!/usr/bin/env bash
# Installs what is missing, builds Tablornis and runs the whole test suite
# against the real headless office.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
cd build
ctest --output-on-failure -j2
