# The release archive a user downloads: q820.exe, the host's launcher batch file and the
# Japanese user guide, in one folder of a ZIP file.
#   cmake --build <mingw build> && (cd <mingw build> && cpack -G ZIP)
# Only the Windows build has a program to ship.
if(NOT TARGET q820)
  return()
endif()

# The batch file and the guide are kept as UTF-8 in dist/ and converted to the bytes the
# host and Notepad expect (see dist/make-dist-files.sh).
set(Q820_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
add_custom_command(
  OUTPUT ${Q820_DIST_DIR}/q820.bat ${Q820_DIST_DIR}/README-ja.txt
  COMMAND bash ${PROJECT_SOURCE_DIR}/dist/make-dist-files.sh ${Q820_DIST_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/make-dist-files.sh ${PROJECT_SOURCE_DIR}/dist/q820.bat.in
          ${PROJECT_SOURCE_DIR}/dist/README-ja.txt
  COMMENT "Converting the batch file to code page 932 and the guide to UTF-8 with BOM"
  VERBATIM)
add_custom_target(q820_dist_files ALL
  DEPENDS ${Q820_DIST_DIR}/q820.bat ${Q820_DIST_DIR}/README-ja.txt)

# Only in the archive: a plain `cmake --install` of this build installs the jwwgaibu package.
install(TARGETS q820 RUNTIME DESTINATION . COMPONENT user EXCLUDE_FROM_ALL)
install(FILES ${Q820_DIST_DIR}/q820.bat ${Q820_DIST_DIR}/README-ja.txt DESTINATION .
  COMPONENT user EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME q820)
set(CPACK_PACKAGE_VENDOR q820)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jw_cad external transformation: line-length dimension with a detached value")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME q820-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Only what a user installs: no libraries or test programs that other install rules may add.
set(CPACK_COMPONENTS_ALL user)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
