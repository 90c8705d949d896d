# The release archive of a Windows build (see dist/make-release.sh for what it holds):
#   cmake --build <mingw build> --target release   ->  <build>/release/q820-VERSION-win64.zip
#   (q820-VERSION-win32.zip from a 32-bit build)
# Only a Windows build has programs to ship.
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

# Each shipped program writes its link map, from which the third-party notices are read, and
# carries no symbols in a release build (the map names what went into it).
set(Q820_SHIPPED_PROGRAMS q820 q820-batch jwtool)
foreach(program IN LISTS Q820_SHIPPED_PROGRAMS)
  target_link_options(${program} PRIVATE "-Wl,-Map=$<TARGET_FILE:${program}>.map" $<$<CONFIG:Release>:-s>)
endforeach()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(Q820_RELEASE_NAME q820-${PROJECT_VERSION}-win64)
  set(Q820_RELEASE_TITLE "Third-party notices for q820 ${PROJECT_VERSION}, Windows x64")
else()
  set(Q820_RELEASE_NAME q820-${PROJECT_VERSION}-win32)
  set(Q820_RELEASE_TITLE "Third-party notices for q820 ${PROJECT_VERSION}, Windows x86 (32-bit)")
endif()
add_custom_target(release
  COMMAND bash ${PROJECT_SOURCE_DIR}/dist/make-release.sh ${PROJECT_SOURCE_DIR}
          ${CMAKE_BINARY_DIR}/release ${Q820_RELEASE_NAME} ${Q820_RELEASE_TITLE}
          $<TARGET_FILE:q820> $<TARGET_FILE:q820-batch> $<TARGET_FILE:jwtool> ${Q820_DIST_DIR}
  DEPENDS ${Q820_SHIPPED_PROGRAMS} q820_dist_files
  COMMENT "Release archive ${Q820_RELEASE_NAME}.zip"
  VERBATIM)
