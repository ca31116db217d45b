# Packages made by CPack from a release build: a Debian package and a tarball
# of the installed tree on Linux, a zip of the programs and the README from
# the Windows build.
set(CPACK_PACKAGE_NAME pawns-and-tasks)
set(CPACK_PACKAGE_VENDOR "The pawns and tasks developers")
set(CPACK_PACKAGE_CONTACT "The pawns and tasks developers <maintainers@pawns-and-tasks.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the extended description in lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "pawn_reach, pawn_sim and pawn_quick answer whether a pawn can reach the last
row of a board, read from pawns.in, in three different ways. task_count counts
the tasks that can be taken in order of requirement, read from solving.in.
Each is started with no arguments in the folder of its input file and writes
one answer file there.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The programs are linked statically: they need nothing at run time.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
include(CPack)
