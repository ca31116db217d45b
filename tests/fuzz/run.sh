#!/usr/bin/env bash
# Builds the fuzz targets (clang, with the sanitizers) and runs each for a
# bounded time. Usage: tests/fuzz/run.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target fuzz_read_value fuzz_read_number
for target in fuzz_read_value fuzz_read_number; do
    corpus=build-sanitize/fuzz-corpus/$target
    mkdir -p "$corpus"
    echo "== $target for ${seconds}s"
    build-sanitize/tests/$target -max_total_time="$seconds" -max_len=256 "$corpus"
done
