#!/usr/bin/env bash
# Runs a program on an example as a user runs it: in a fresh temporary folder
# that holds only the example, under the program's input name, with no
# arguments. Prints the answer file's bytes on standard output and the
# program's console on standard error, and exits with the program's status.
#   tools/run_example.sh PROGRAM EXAMPLE
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
example=$2
case $(basename "$program") in
task_count*) input=solving.in output=solving.out ;;
*) input=pawns.in output=pawns.out ;;
esac
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$example" "$dir/$input"
status=0
(cd "$dir" && "$program" </dev/null >&2) || status=$?
if [ -f "$dir/$output" ]; then
    cat "$dir/$output"
fi
exit "$status"
