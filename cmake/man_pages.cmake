# Installs the manual pages, compressed as Debian's policy asks when gzip is
# at hand, and on Linux the documents of a Debian package: its copyright, its
# changelog and the lintian overrides that state the project's choices.
find_program(GZIP gzip)

# Compresses source into the build tree's doc folder with no name or time in
# the header, so that the same file gives the same bytes; returns the path.
function(compressed source name out_var)
  set(output ${CMAKE_BINARY_DIR}/doc/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(${out_var} ${output} PARENT_SCOPE)
endfunction()

if(GZIP)
  set(pages)
  foreach(page ${MAN_PAGES})
    get_filename_component(name ${page} NAME)
    compressed(${page} ${name} page_gz)
    list(APPEND pages ${page_gz})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND GZIP)
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/pawns-and-tasks)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  file(WRITE ${CMAKE_BINARY_DIR}/doc/copyright
    "pawns-and-tasks ${PROJECT_VERSION}: ${PROJECT_DESCRIPTION}\n\n"
    "Files: *\nLicense: MIT\n\n${license}")
  compressed(${PROJECT_SOURCE_DIR}/cmake/debian/changelog changelog changelog_gz)
  add_custom_target(debian_documents ALL DEPENDS ${changelog_gz})
  install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${changelog_gz} DESTINATION ${doc_dir})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME pawns-and-tasks)
endif()
