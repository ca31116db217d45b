#!/usr/bin/env bash
# Builds the programs with optimisation, generates the largest inputs and times
# each program against `cat` of the same file and task_count also against the
# floor of any correct run (bench/task_floor.cpp), all in the same run.
# Usage: bench/run.sh [runs per measurement, default 41]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/install_tools.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pawn_reach pawn_sim pawn_quick task_count task_floor routines_bench >/dev/null
python3 bench/bench.py build-release/bin build-release/bench/task_floor "${1:-41}"
echo
build-release/bench/routines_bench
