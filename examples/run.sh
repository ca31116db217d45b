#!/usr/bin/env bash
# Builds the programs and runs each on the bundled examples, each example in a
# fresh temporary folder as its program's input file, and shows the answers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/install_tools.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pawn_reach pawn_sim pawn_quick task_count >/dev/null
bin=$PWD/build-release/bin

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

printf '%-34s %-11s %-11s %-11s\n' "pawns example" pawn_reach pawn_sim pawn_quick
for example in examples/pawns/*.in; do
    printf '%-34s %-11s %-11s %-11s\n' "$(basename "$example")" \
        "$(answer pawn_reach "$example" pawns.in pawns.out)" \
        "$(answer pawn_sim "$example" pawns.in pawns.out)" \
        "$(answer pawn_quick "$example" pawns.in pawns.out)"
done
echo
printf '%-34s %s\n' "solving example" task_count
for example in examples/solving/*.in; do
    printf '%-34s %s\n' "$(basename "$example")" "$(answer task_count "$example" solving.in solving.out)"
done
