#!/usr/bin/env bash
# Builds the programs with optimisation, generates the largest inputs and
# times each program, as a fresh process on a file, beside its floor (the
# least any correct run must do), the plain program a user would write
# instead and cat, all in the same run: wall time, CPU time and fresh pages.
# Usage: bench/run.sh [runs per measurement, default 41] [only the programs whose names hold this]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/install_tools.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pawn_reach pawn_sim pawn_quick task_count task_floor pawns_floor plain_tasks \
    routines_bench >/dev/null
python3 bench/bench.py build-release/bin build-release/bench "${1:-41}" "${2:-}"
echo
build-release/bench/routines_bench
