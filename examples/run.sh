#!/usr/bin/env bash
# Builds the programs and runs each on the bundled examples, each example in a
# fresh temporary folder as its program's input file, and shows the answers.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the build needs: a C++20 compiler, CMake, Ninja, and Python 3
# for the pictures.
bash tests/install_tools.sh build
cmake -S . -B build-examples -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-examples --target pawn_reach pawn_sim pawn_quick task_count >/dev/null
bin=$PWD/build-examples/bin

# Runs one program on one example; prints its answer, or its exit status and
# console line when it ends with an error.
answer() {
    local program=$1 example=$2 input=$3 output=$4 dir status
    dir=$(mktemp -d)
    cp "$example" "$dir/$input"
    status=0
    console=$(cd "$dir" && "$bin/$program" 2>&1) || status=$?
    if [ "$status" -eq 0 ]; then
        tr -d '\r\n' <"$dir/$output"
    else
        printf 'exit %d: %s' "$status" "$console"
    fi
    rm -rf "$dir"
}

# What sets the three pawns programs apart on each example.
about() {
    case $1 in
    corner-trap.in) echo "Alone, the pawn steps to (2,2) and on. Played together it takes left first, as" \
        "pawn_sim always does, and is then stuck behind (3,1)." ;;
    no-pawns.in) echo "No pawn, so none arrives; pawn_quick reads the header alone and says NO only for a" \
        "single column that holds a pawn." ;;
    open-board.in) echo "Room for all: every program says YES." ;;
    single-column.in) echo "The first pawn walks up the lone column; pawn_quick says NO for any single" \
        "column that holds a pawn." ;;
    take-around-a-block.in) echo "Blocked straight ahead, the pawn takes (2,3) and steps on: all agree." ;;
    take-before-step.in) echo "Alone, the pawn in column 1 steps straight up. Together, it takes (2,2) first," \
        "a take going before a step, and is stuck behind (3,2); the other pawn's take is gone and (2,3) blocks it." ;;
    *) echo "" ;;
    esac
}

for example in examples/pawns/*.in; do
    name=$(basename "$example")
    echo "== $name"
    python3 examples/picture.py board "$example"
    printf '  pawn_reach %s   pawn_sim %s   pawn_quick %s\n' \
        "$(answer pawn_reach "$example" pawns.in pawns.out)" \
        "$(answer pawn_sim "$example" pawns.in pawns.out)" \
        "$(answer pawn_quick "$example" pawns.in pawns.out)"
    printf '  %s\n\n' "$(about "$name")"
done

for example in examples/solving/*.in; do
    echo "== $(basename "$example")"
    count=$(answer task_count "$example" solving.in solving.out)
    echo "  task_count: $count"
    case $count in
    exit*) ;;
    *) python3 examples/picture.py tasks "$example" "$count" ;;
    esac
    echo
done
