#!/usr/bin/env bash
# Builds the programs and runs each on the bundled examples, each example in a
# fresh temporary folder as its program's input file, and shows the answers.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the build needs: a C++20 compiler, CMake, Ninja, and Python 3
# for the pictures.
bash tools/install_tools.sh build
cmake -S . -B build-examples -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-examples --target pawn_reach pawn_sim pawn_quick task_count >/dev/null
bin=$PWD/build-examples/bin

# One program's answer on one example, or its exit status and console line
# when it ends with an error.
answer() {
    local program=$1 example=$2 status=0 console text
    console=$(mktemp)
    text=$(bash tools/run_example.sh "$bin/$program" "$example" 2>"$console" | tr -d '\r\n') || status=$?
    if [ "$status" -eq 0 ]; then
        printf '%s' "$text"
    else
        printf 'exit %d: %s' "$status" "$(cat "$console")"
    fi
    rm -f "$console"
}

for example in examples/pawns/*.in; do
    echo "== $(basename "$example")"
    python3 examples/picture.py board "$example"
    printf '  pawn_reach %s   pawn_sim %s   pawn_quick %s\n' \
        "$(answer pawn_reach "$example")" "$(answer pawn_sim "$example")" "$(answer pawn_quick "$example")"
    # What sets the three apart here, in the note beside the example.
    sed 's/^/  /' "${example%.in}.txt"
    echo
done

for example in examples/solving/*.in; do
    echo "== $(basename "$example")"
    count=$(answer task_count "$example")
    echo "  task_count: $count"
    sed 's/^/  /' "${example%.in}.txt"
    case $count in
    exit*) ;;
    *) python3 examples/picture.py tasks "$example" "$count" ;;
    esac
    echo
done
