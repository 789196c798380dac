# Third-party code for the Windows cross-build, taken from the Debian packages
# the Linux build uses. Their CMake packages point at /usr/include, which must
# not reach the cross-compiler's search path (glibc's headers would shadow
# MinGW's), so each header-only library gets a folder of its own in the build
# tree holding a link to just its headers.

# Programs without Qt carry the MinGW runtime inside, so orvalenctl.exe runs on
# its own; the window and its tests (ORVALEN_SHARED_RUNTIME, see
# cmake/compile_speed.cmake) use the runtime DLLs Qt's own DLLs use, so one C++
# runtime serves the whole process.
add_link_options($<$<NOT:$<BOOL:$<TARGET_PROPERTY:ORVALEN_SHARED_RUNTIME>>>:-static>)

set(ORVALEN_WINDOWS_HEADERS ${CMAKE_BINARY_DIR}/windows-headers)

function(orvalen_header_only_target target header_folder)
  set(root ${ORVALEN_WINDOWS_HEADERS}/${target})
  string(REPLACE "::" "_" root ${root})
  if(NOT EXISTS /usr/include/${header_folder})
    message(FATAL_ERROR "/usr/include/${header_folder} is missing; install the Debian package that ships it")
  endif()
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK /usr/include/${header_folder} ${root}/${header_folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()

orvalen_header_only_target(CLI11::CLI11 CLI)                      # libcli11-dev
orvalen_header_only_target(nlohmann_json::nlohmann_json nlohmann) # nlohmann-json3-dev

# GoogleTest built from the sources shipped by libgtest-dev.
function(orvalen_windows_googletest)
  set(source /usr/src/googletest)
  if(NOT EXISTS ${source}/CMakeLists.txt)
    message(FATAL_ERROR "${source} is missing; install libgtest-dev")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own CMake files define GTest::gtest and GTest::gtest_main.
  add_subdirectory(${source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()
