# Links with LLVM's lld when the compiler can use it: the test programs carry
# large debug information, which GNU ld links several times slower.
# -DORVALEN_LINKER=default keeps the toolchain's own linker.
set(ORVALEN_LINKER lld CACHE STRING "Linker passed to -fuse-ld= (lld, gold, default)")
if(NOT WIN32 AND NOT ORVALEN_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=${ORVALEN_LINKER} ORVALEN_HAS_LINKER_${ORVALEN_LINKER})
  if(ORVALEN_HAS_LINKER_${ORVALEN_LINKER})
    add_link_options(-fuse-ld=${ORVALEN_LINKER})
  endif()
endif()

# The Windows release build is what gets copied to other PCs: stripped, which
# takes orvalenctl.exe from about 38 MB of symbols to about 2 MB.
if(WIN32)
  add_link_options($<$<CONFIG:Release,MinSizeRel>:-s>)
endif()
