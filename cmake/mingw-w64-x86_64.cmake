# Cross-build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The posix thread model is chosen because the win32 one of GCC 12 has no
# std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVALEN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVALEN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVALEN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVALEN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVALEN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static, so the .exe files run without the MinGW runtime DLLs
# (libgcc, libstdc++, libwinpthread) beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The release build (stripped, see cmake/linker.cmake) optimises as the Linux
# build does, -O2 rather than CMake's -O3.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")

# Lets ctest run the test programs, and discover their cases, under Wine.
find_program(ORVALEN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ORVALEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVALEN_WINE})
endif()
