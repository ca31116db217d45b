#!/usr/bin/env bash
# Checks that a macOS build made the four programs as Mach-O executables for
# the right processor: the 64-bit magic, the CPU type and the file type in
# the header's first 16 bytes. Nothing here can run them.
#   tools/macos_check.sh BUILD_DIR x86_64|arm64
set -euo pipefail
build=$1
case $2 in
x86_64) cpu="07 00 00 01" ;;
arm64) cpu="0c 00 00 01" ;;
*) echo "unknown processor $2" >&2; exit 1 ;;
esac
for program in pawn_reach pawn_sim pawn_quick task_count; do
    header=$(od -An -tx1 -N16 "$build/bin/$program" | tr -s ' \n' ' ')
    # magic cf fa ed fe, CPU type, CPU subtype, file type 2: an executable.
    if [[ $header != " cf fa ed fe $cpu "??" "??" "??" "??" 02 00 00 00 " ]]; then
        echo "$build/bin/$program is not a Mach-O executable for $2:$header" >&2
        exit 1
    fi
done
echo "$build: four Mach-O executables for $2"
