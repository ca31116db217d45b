#!/usr/bin/env bash
# The code's habits, checked: every C++ file formatted as .clang-format says,
# clang-tidy clean on the program sources, shellcheck clean on every script,
# and the hosted CI workflow well-formed YAML that its service's schema
# accepts. The files are git's, so this
# needs a git checkout; a check that finds nothing to check fails.
#   tools/lint.sh BUILD_DIR   (a configured native build: its compile commands)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}

# Fails unless the named check found files: a check of nothing hides all.
found() {
    local check=$1 count=$2
    if [ "$count" -eq 0 ]; then
        echo "$check: no files to check (run in a git checkout)" >&2
        exit 1
    fi
}

mapfile -t cxx < <(git ls-files '*.cpp' '*.h')
found clang-format ${#cxx[@]}
clang-format --dry-run --Werror "${cxx[@]}"
echo "clang-format: ${#cxx[@]} files formatted"

# The Windows files need the Windows headers: the MinGW build compiles them
# with warnings as errors instead.
# The one vector file is where the intrinsics live, by design: it is checked
# with everything but the check that flags each intrinsic.
mapfile -t programs < <(git ls-files 'platform/*.cpp' 'pawns_common/*.cpp' 'pawn_reach/*.cpp' 'pawn_sim/*.cpp' \
    'pawn_quick/*.cpp' 'task_count/*.cpp' | grep -v -e '_windows\.cpp$' -e '_vector\.cpp$')
mapfile -t vector < <(git ls-files '*_vector.cpp')
found clang-tidy ${#programs[@]}
found "clang-tidy (vector)" ${#vector[@]}
clang-tidy --quiet -p "$build" "${programs[@]}" 2>&1 | { grep -v "warnings generated" || true; }
clang-tidy --quiet -p "$build" --checks=-portability-simd-intrinsics "${vector[@]}" 2>&1 |
    { grep -v "warnings generated" || true; }
echo "clang-tidy: $((${#programs[@]} + ${#vector[@]})) program sources without findings"

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
found shellcheck ${#scripts[@]}
shellcheck "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"

mapfile -t workflows < <(git ls-files '.github/workflows/*.yml')
found yamllint ${#workflows[@]}
yamllint --strict "${workflows[@]}"
echo "yamllint: ${#workflows[@]} workflows clean"
bash tools/workflow_check/validate.sh "${workflows[@]}"
echo "action-validator: ${#workflows[@]} workflows valid"
