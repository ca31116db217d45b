#!/usr/bin/env bash
# The code's habits, checked: every C++ file formatted as .clang-format says,
# clang-tidy clean on the program sources, shellcheck clean on every script,
# and the hosted CI workflow well-formed YAML.
#   tests/lint.sh BUILD_DIR   (a configured native build: its compile commands)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}

mapfile -t cxx < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${cxx[@]}"
echo "clang-format: ${#cxx[@]} files formatted"

# The Windows files need the Windows headers: the MinGW build compiles them
# with warnings as errors instead.
mapfile -t programs < <(git ls-files 'pawns_common/*.cpp' 'pawn_reach/*.cpp' 'pawn_sim/*.cpp' \
    'pawn_quick/*.cpp' 'task_count/*.cpp' | grep -v '_windows\.cpp$')
clang-tidy --quiet -p "$build" "${programs[@]}" 2>&1 | { grep -v "warnings generated" || true; }
echo "clang-tidy: ${#programs[@]} program sources without findings"

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"

mapfile -t workflows < <(git ls-files '.github/workflows/*.yml')
if [ ${#workflows[@]} -gt 0 ]; then
    yamllint --strict "${workflows[@]}"
    echo "yamllint: ${#workflows[@]} workflows clean"
fi
