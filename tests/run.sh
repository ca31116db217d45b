#!/usr/bin/env bash
# Builds and runs the whole test suite: an optimised g++ build and the lint
# checks on it, a clang build under AddressSanitizer and UndefinedBehaviorSanitizer
# that also runs the fuzz targets briefly, and the Windows programs cross-built
# with MinGW-w64 and run under Wine, the Linux programs for s390x
# (big-endian) and for aarch64 run under qemu-user, this machine's programs
# run under qemu-user on an x86-64 processor without SSSE3, so that
# task_count takes its portable reader, and the programs for macOS on x86-64
# and arm64 built with zig c++ and checked to be Mach-O executables for those
# processors (nothing here runs them). Every build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_tools.sh
cmake --workflow --preset release
bash tools/lint.sh build-release
cmake --workflow --preset sanitize
cmake --workflow --preset windows
cmake --workflow --preset s390x
cmake --workflow --preset aarch64
cmake --workflow --preset no-ssse3
for processor in x86_64 arm64; do
    cmake --workflow --preset "macos-$processor"
    bash tools/macos_check.sh "build-macos-$processor" "$processor"
done
