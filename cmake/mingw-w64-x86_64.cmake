# Cross-build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The posix thread model is chosen because the win32 one of GCC 12 has no
# std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVALEN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVALEN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVALEN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVALEN_MINGW_TRIPLET}-windres)

# Qt for Windows (scripts/windows-qt.sh, ORVALEN_WINDOWS_QT) lies outside the
# cross-compiler's root.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVALEN_MINGW_TRIPLET} ${ORVALEN_WINDOWS_QT})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVALEN_WINDOWS_QT)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No -static here: Qt for Windows is built with this file too, and its DLLs
# use the MinGW runtime DLLs. The project's programs without Qt link the
# runtime statically (see cmake/windows_dependencies.cmake).

# The release build (stripped, see cmake/linker.cmake) optimises as the Linux
# build does, -O2 rather than CMake's -O3.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")

# Lets ctest run the test programs, and discover their cases, under Wine.
find_program(ORVALEN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ORVALEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVALEN_WINE})
endif()
