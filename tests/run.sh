#!/usr/bin/env bash
# Builds and runs the whole test suite twice: an optimised g++ build, then a
# clang build under AddressSanitizer and UndefinedBehaviorSanitizer that also
# runs the fuzz targets briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/install_tools.sh
cmake --workflow --preset release
cmake --workflow --preset sanitize
