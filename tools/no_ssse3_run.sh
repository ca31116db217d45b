#!/usr/bin/env bash
# Runs an x86-64 Linux program under qemu-user on AMD's Opteron 22xx
# (qemu's Opteron_G2): a processor with SSE3 but without SSSE3, so that a
# choice of the vector path made on the wrong cpuid bit ends in an illegal
# instruction. qemu emulates that model without a warning of its own on
# standard error, which the tests read.
#   tools/no_ssse3_run.sh PROGRAM [ARGS...]
set -euo pipefail
exec qemu-x86_64 -cpu Opteron_G2 "$@"
