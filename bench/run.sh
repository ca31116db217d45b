#!/usr/bin/env bash
# Builds the programs with optimisation, generates the largest inputs (and
# inputs built against the programs' own shortcuts, and the same files with
# their values in other forms) and times each program, as a fresh process on a
# file, beside its floors (the least any correct run must do, in ordinary and
# in huge pages), the plain program a user would write instead and cat, all in
# the same run: wall time, CPU time, fresh pages and resident memory; then
# every run's instructions where valgrind is installed. Time is judged against
# the least floor. Every answer is checked against the plain versions first.
# Usage: bench/run.sh [runs, default 41] [only the programs whose names hold this] [bench.py options]
#   bench.py options: --before DIR (time an earlier build's programs too),
#                     --huge-pages always|madvise|never (for this run only, as root)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_tools.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target pawn_reach pawn_sim pawn_quick task_count task_count_portable read_floor task_floor pawns_floor \
    plain_tasks plain_answer \
    page_cost resident >/dev/null
# The in-process bench of the game, where Google Benchmark is installed:
# bench.py runs it on the boards it makes.
cmake --build --preset release --target routines_bench >/dev/null 2>&1 || true
python3 bench/bench.py build-release/bin build-release/bench "${1:-41}" "${2:-}" "${@:3}"
