# Linux on an x86-64 processor without SSSE3, AMD's Opteron 22xx, under
# qemu-user: built with this machine's compilers and libraries, as the
# release build is, and everything the build and the tests start run on that
# processor (tools/no_ssse3_run.sh). There task_count's own cpuid check must
# choose the portable reader. The system is named, although it is this one,
# so that CMake treats the build as a cross build and runs it through the
# emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/no_ssse3_run.sh)
