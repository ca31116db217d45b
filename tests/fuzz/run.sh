#!/usr/bin/env bash
# Builds the fuzz targets (clang, with the sanitizers) and runs each for a
# bounded time with the dictionary, keeping a corpus per target, then prints
# each one's runs and coverage.
# Usage: tests/fuzz/run.sh [seconds per target, default 60] [targets...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_read_value fuzz_read_number fuzz_pawn_reach fuzz_pawn_sim fuzz_pawn_quick
    fuzz_task_count)
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target "${targets[@]}"
summary=()
for target in "${targets[@]}"; do
    corpus=build-sanitize/fuzz-corpus/$target
    log=build-sanitize/fuzz-corpus/$target.log
    mkdir -p "$corpus"
    echo "== $target for ${seconds}s"
    "build-sanitize/tests/$target" -max_total_time="$seconds" -max_len=512 -timeout=10 \
        -dict=tests/fuzz/tokens.dict "$corpus" 2>"$log" || { tail -30 "$log"; exit 1; }
    summary+=("$target: $(grep -E '^#[0-9]+' "$log" | tail -1)")
done
printf '%s\n' "${summary[@]}"
