#!/usr/bin/env bash
# Installs what is missing, builds Tablornis and runs the whole test suite
# against the real headless office, in a release build and in a sanitized one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --schedulers
scripts/build.sh build
(cd build && ctest --output-on-failure -j2)

# The same suite once more in a debug build under AddressSanitizer and UBSan.
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTABLORNIS_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j2)
