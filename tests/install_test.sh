#!/usr/bin/env bash
# Runs the commands of the README's Installing section exactly as written,
# in the source folder, with HOME a scratch folder, and checks what they
# installed: the four programs, which answer an example, and their pages.
#   tests/install_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The lines inside the sh blocks between "## Installing" and the next section.
commands=$(awk '/^##+ /{section = ($0 == "## Installing")} \
    section && /^```/{block = !block; next} section && block' "$source/README.md")
[ -n "$commands" ] || { echo "no commands in the README's Installing section"; exit 1; }
printf '%s\n' "$commands"
(cd "$source" && HOME=$scratch bash -euo pipefail -c "$commands")

prefix=$scratch/.local
for program in pawn_reach pawn_sim pawn_quick task_count; do
    [ -x "$prefix/bin/$program" ] || { echo "missing bin/$program"; exit 1; }
    ls "$prefix/share/man/man1/$program.1"* >/dev/null || { echo "missing the page of $program"; exit 1; }
done
got=$(bash "$source/tools/run_example.sh" "$prefix/bin/task_count" "$source/examples/solving/out-of-order.in" | od -An -c)
[ "$got" = "$(printf '3\r\n' | od -An -c)" ] || { echo "wrong answer: $got"; exit 1; }
echo "the Installing section installs four programs that answer, and their pages"
