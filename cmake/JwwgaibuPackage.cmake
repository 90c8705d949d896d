# `cmake --install` puts the exchange library under a prefix as a CMake package:
#   <prefix>/include/jwwgaibu/{jwwgaibu,common,platform}/*.h
#   <prefix>/lib/libjwwgaibu.a, libjwwgaibu_common.a, libjwwgaibu_platform.a
#   <prefix>/lib/cmake/jwwgaibu/    find_package(jwwgaibu) -> target jwwgaibu::jwwgaibu,
#                                   jwwgaibu_add_tool_test; toolchains/ the MinGW-w64 and
#                                   aarch64 Linux files
#   <prefix>/bin/jwtool             when the programs are built (tools/CMakeLists.txt)
#   <prefix>/share/doc/jwwgaibu/README.md   the guide for tool authors (and its picture)
#   <prefix>/share/doc/jwwgaibu/LICENSE, THIRD-PARTY-NOTICES.txt
#   <prefix>/share/doc/jwwgaibu/samples/  exchange files as the host writes them
# A consumer includes "jwwgaibu/JwwGaibu.h", as the code in this tree does. The headers sit
# one folder deeper than the prefix's include folder, so that "common" and "platform" meet no
# other package's headers there.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(JWWGAIBU_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/jwwgaibu)

foreach(library jwwgaibu q820_common q820_platform)
  target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${JWWGAIBU_INCLUDE_DIR}>)
endforeach()
# Installed names that say whose they are: jwwgaibu::common, libjwwgaibu_common.a.
set_target_properties(q820_common PROPERTIES EXPORT_NAME common OUTPUT_NAME jwwgaibu_common)
set_target_properties(q820_platform PROPERTIES EXPORT_NAME platform OUTPUT_NAME jwwgaibu_platform)

# A library built with `long double` as `double` (GCC's -mlong-double-64, the model Visual C++
# has) is used from code compiled the same way: the installed target asks its users for it.
if(CMAKE_CXX_FLAGS MATCHES "(^| )-mlong-double-64( |$)")
  target_compile_options(q820_common INTERFACE $<INSTALL_INTERFACE:-mlong-double-64>)
endif()

install(TARGETS jwwgaibu q820_common q820_platform EXPORT jwwgaibuTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT jwwgaibu)
foreach(header IN LISTS JWWGAIBU_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${JWWGAIBU_INCLUDE_DIR}/${folder}
    COMPONENT jwwgaibu)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/jwwgaibu/README.md
  ${PROJECT_SOURCE_DIR}/jwwgaibu/text-placement.svg ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/jwwgaibu COMPONENT jwwgaibu)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/jwwgaibu/samples
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/jwwgaibu COMPONENT jwwgaibu)
install(FILES ${PROJECT_SOURCE_DIR}/dist/jwwgaibu-NOTICES.txt
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/jwwgaibu RENAME THIRD-PARTY-NOTICES.txt COMPONENT jwwgaibu)
install(EXPORT jwwgaibuTargets NAMESPACE jwwgaibu:: DESTINATION ${JWWGAIBU_CMAKE_DIR}
  COMPONENT jwwgaibu)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/jwwgaibuConfig.cmake.in
  ${CMAKE_BINARY_DIR}/jwwgaibuConfig.cmake INSTALL_DESTINATION ${JWWGAIBU_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/jwwgaibuConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/jwwgaibuConfig.cmake
  ${CMAKE_BINARY_DIR}/jwwgaibuConfigVersion.cmake ${CMAKE_CURRENT_LIST_DIR}/jwwgaibuTesting.cmake ${CMAKE_CURRENT_LIST_DIR}/jwwgaibuRunCase.cmake
  DESTINATION ${JWWGAIBU_CMAKE_DIR} COMPONENT jwwgaibu)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake
  ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686.cmake
  ${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake
  DESTINATION ${JWWGAIBU_CMAKE_DIR}/toolchains COMPONENT jwwgaibu)
