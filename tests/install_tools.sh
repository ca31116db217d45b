#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build and test tools this
# machine lacks. Does nothing when all are there.
set -euo pipefail

missing=()
need_command() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
need_command clang++ clang
need_command python3 python3
need_command mandoc mandoc
# The habits the test command checks: format, static analysis, scripts, YAML.
need_command clang-format clang-format
need_command clang-tidy clang-tidy
need_command shellcheck shellcheck
need_command yamllint yamllint
need_command gcovr gcovr
# The Debian package's checker.
need_command lintian lintian
need_file /usr/include/gtest/gtest.h libgtest-dev
need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
need_file /usr/lib/x86_64-linux-gnu/libc.a libc6-dev
# The Windows leg: the MinGW-w64 cross compiler, Wine to run what it builds,
# and the GoogleTest source to build for it.
need_command x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need_command wine wine
need_file /usr/lib/wine/wine64 wine64
need_file /usr/src/googletest/CMakeLists.txt googletest
# The big-endian leg: Linux on s390x, cross-built and run under qemu-user.
need_command s390x-linux-gnu-g++ g++-s390x-linux-gnu
need_command qemu-s390x qemu-user
if command -v clang++ >/dev/null 2>&1; then
    runtime=$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a
    need_file "$runtime" "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
fi

[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "missing tools; run as root or install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
