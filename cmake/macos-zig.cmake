# Cross-builds the programs for macOS with zig 0.11's C++ driver, which
# carries the macOS C library headers and libc++ and links Mach-O. Included
# by a toolchain file that sets macos_processor (CMake's name) and
# zig_target (zig's). The programs are linked dynamically, as macOS requires;
# nothing here runs them. zig comes from tools/install_tools.sh, which puts
# it in a cache folder outside the source tree.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR ${macos_processor})

find_program(ZIG zig
  PATHS "$ENV{XDG_CACHE_HOME}/pawns-and-tasks/zig-0.11.0" "$ENV{HOME}/.cache/pawns-and-tasks/zig-0.11.0"
  NO_DEFAULT_PATH)
find_program(ZIG zig REQUIRED)

# CMake wants one program for each tool: each is zig with its command.
foreach(tool c++ ar ranlib)
  set(wrapper ${CMAKE_BINARY_DIR}/zig-${tool})
  if(tool STREQUAL "c++")
    # zig's linker takes no -v, which CMake's check of the compiler passes.
    file(WRITE ${wrapper} "#!/bin/sh\nfor arg do shift; [ \"$arg\" = -Wl,-v ] || set -- \"$@\" \"$arg\"; done\n"
      "exec \"${ZIG}\" c++ -target ${zig_target} \"$@\"\n")
  else()
    file(WRITE ${wrapper} "#!/bin/sh\nexec \"${ZIG}\" ${tool} \"$@\"\n")
  endif()
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
endforeach()
set(CMAKE_CXX_COMPILER ${CMAKE_BINARY_DIR}/zig-c++)
set(CMAKE_AR ${CMAKE_BINARY_DIR}/zig-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${CMAKE_BINARY_DIR}/zig-ranlib CACHE FILEPATH "")
