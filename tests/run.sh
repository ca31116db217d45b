#!/usr/bin/env bash
# Builds and runs the whole test suite three times: an optimised g++ build, a
# clang build under AddressSanitizer and UndefinedBehaviorSanitizer that also
# runs the fuzz targets briefly, and the Windows programs cross-built with
# MinGW-w64 and run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/install_tools.sh
cmake --workflow --preset release
cmake --workflow --preset sanitize
cmake --workflow --preset windows
