# The fuzz build (-DORVALEN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++): the
# libFuzzer targets of fuzz/ and only the libraries they need, everything
# under AddressSanitizer and UBSan, the device link over scripted lines.
# scripts/fuzz.sh configures, builds and runs it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz build needs clang's libFuzzer: configure it with -DCMAKE_CXX_COMPILER=clang++")
endif()
if(WIN32)
  message(FATAL_ERROR "The fuzz build is for Linux")
endif()

# Small and quick to build: coverage and sanitizers matter here, not speed.
string(TOUPPER "${CMAKE_BUILD_TYPE}" ORVALEN_BUILD_TYPE)
set(CMAKE_CXX_FLAGS_${ORVALEN_BUILD_TYPE} "")
add_compile_options(-O1 -g1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

# No windows here: the desktop program's dialogs stay out.
set(ORVALEN_WITH_GUI OFF)
find_package(Threads REQUIRED)
include(cmake/compile_speed.cmake)
find_package(nlohmann_json REQUIRED)

add_subdirectory(src/version)
add_subdirectory(src/files)
add_subdirectory(src/link)
add_subdirectory(src/res)
add_subdirectory(src/config)
add_subdirectory(src/update)
add_subdirectory(src/settings_file)
add_subdirectory(fuzz)
