# What each kind of target needs to compile fast: moc only on Qt targets,
# precompiled headers, files compiled in batches, and one translation unit per
# room of orvalenctl's code.
#
# Most translation units of one kind parse the same large third-party headers
# (Qt Widgets, GoogleTest). Each kind gets one small
# anchor target that precompiles them once per build folder; every target of
# that kind reuses the anchor's header. GCC accepts a precompiled header only
# when the flags that shape code match (-fPIC, sanitizers, debug level), so each
# anchor links exactly what the targets reusing it link for their flags; a
# mismatch does not break the build, GCC warns (-Winvalid-pch, added by CMake)
# and parses the headers again.
option(ORVALEN_PCH "Precompile the large third-party headers once per build folder" ON)

set(ORVALEN_PCH_ANCHOR_SOURCE ${CMAKE_BINARY_DIR}/pch/anchor.cpp)
file(CONFIGURE OUTPUT ${ORVALEN_PCH_ANCHOR_SOURCE}
     CONTENT "// Compiled only so that its target builds the precompiled header.\n")

set(ORVALEN_QT_PCH_HEADERS
  <QAbstractButton> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit>
  <QProgressBar> <QPushButton> <QSettings> <QString> <QTimer> <QWidget>)
set(ORVALEN_STD_PCH_HEADERS <algorithm> <array> <chrono> <cstdint> <functional> <string> <vector>)

# orvalen_pch_anchor(<name> LINK <targets>... HEADERS <headers>...)
function(orvalen_pch_anchor name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;HEADERS")
  if(NOT ORVALEN_PCH)
    return()
  endif()
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${ORVALEN_PCH_ANCHOR_SOURCE})
  # orvalen_warnings too: -Wpedantic changes predefined macros (no runtime
  # arrays), and GCC then refuses the header.
  target_link_libraries(${name} PRIVATE ${arg_LINK} orvalen_warnings)
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

function(orvalen_reuse_pch target anchor)
  if(ORVALEN_PCH)
    target_precompile_headers(${target} REUSE_FROM ${anchor})
  endif()
endfunction()

# The anchor of the code: Qt widgets.
function(orvalen_code_pch_anchors)
  if(ORVALEN_WITH_GUI)
    orvalen_pch_anchor(orvalen_pch_qt LINK Qt6::Widgets HEADERS ${ORVALEN_QT_PCH_HEADERS} ${ORVALEN_STD_PCH_HEADERS})
  endif()
endfunction()

# The test programs' own files (fixtures, expectations) compile without
# optimisation in every build: most of their time goes to GoogleTest's macro
# expansions, and -O2 makes them about a third slower to compile while the
# code they test keeps the build's optimisation.
function(orvalen_test_code_flags target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
endfunction()

# The anchors of the tests: GoogleTest alone, and GoogleTest with Qt widgets.
function(orvalen_test_pch_anchors)
  orvalen_pch_anchor(orvalen_pch_gtest LINK GTest::gtest HEADERS <gtest/gtest.h> ${ORVALEN_STD_PCH_HEADERS})
  if(TARGET orvalen_pch_gtest)
    orvalen_test_code_flags(orvalen_pch_gtest)
  endif()
  if(ORVALEN_WITH_GUI)
    orvalen_pch_anchor(orvalen_pch_qt_gtest LINK Qt6::Widgets GTest::gtest
                       HEADERS <gtest/gtest.h> ${ORVALEN_QT_PCH_HEADERS} ${ORVALEN_STD_PCH_HEADERS})
    if(TARGET orvalen_pch_qt_gtest)
      orvalen_test_code_flags(orvalen_pch_qt_gtest)
    endif()
  endif()
endfunction()

# Several source files of a target compiled as one translation unit: each
# unit pays once for the headers it parses (from the precompiled header or
# not) and for the inline code it instantiates, which is most of the time of a
# small file here. Batches of eight keep both processors busy on the larger
# targets. Names in unnamed namespaces must differ between the files of a
# target; a file that cannot share a unit sets SKIP_UNITY_BUILD_INCLUSION.
option(ORVALEN_UNITY "Compile the files of a target in batches" ON)
function(orvalen_unity target)
  if(ORVALEN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # GCC warns when a class derives from an unnamed-namespace type declared
    # in an included file (a test fixture and its TEST_F): in a batch every
    # file is included, though each type is still used in its own unit only.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# A target with Qt widgets. MOC names the targets that declare QObject classes
# (Q_OBJECT): moc runs on those only, since its scan and its one more
# translation unit cost a few seconds per target.
function(orvalen_qt_target target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "MOC" "" "")
  if(arg_MOC)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  orvalen_reuse_pch(${target} orvalen_pch_qt)
  orvalen_unity(${target})
  set_target_properties(${target} PROPERTIES ORVALEN_SHARED_RUNTIME ON)
endfunction()

# orvalenctl's code, compiled one translation unit per folder (room) of cli/.
# CLI11 2.1 (Debian 12) has no precompiled mode, and each file including it
# compiles its validator objects again (about 14 s of processor time at -O2
# -g, more than parsing it), which a precompiled header cannot save;
# nlohmann/json's templates likewise. So the files of a room share one unit
# and pay that once; names in their unnamed namespaces must differ within the
# room only. Rooms are small enough to keep that easy to see, and apart from
# each other: a room's private helpers never meet another room's. The
# platform folders (posix/, win32/) join the room above them.
function(orvalen_cli_target target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(room "${source}" DIRECTORY)
    if(room MATCHES "^(posix|win32)$")
      set(room "")
    endif()
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${target}_room_${room}")
  endforeach()
  orvalen_no_var_tracking(${target})
endfunction()

# An optimised build with debug information spends a good share of the time of
# a file that parses CLI11 or nlohmann/json (10 to 25 % measured here) tracking
# variable locations through their inline code. Those files keep full debug
# information (types, lines, functions), only without the locations of
# variables that optimisation moved.
function(orvalen_no_var_tracking target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-fno-var-tracking>)
endfunction()

# A test program on GoogleTest alone.
function(orvalen_test_target target)
  orvalen_test_code_flags(${target})
  orvalen_unity(${target})
  orvalen_reuse_pch(${target} orvalen_pch_gtest)
endfunction()

# A test program with Qt widgets (none declares QObject classes, so no moc).
# Under AddressSanitizer it carries the leak suppressions of third-party
# libraries (tests/lsan_suppressions.txt).
function(orvalen_gui_test_target target)
  orvalen_test_code_flags(${target})
  orvalen_unity(${target})
  orvalen_reuse_pch(${target} orvalen_pch_qt_gtest)
  set_target_properties(${target} PROPERTIES ORVALEN_SHARED_RUNTIME ON)
  if(TARGET orvalen_lsan_suppressions)
    target_link_libraries(${target} PRIVATE orvalen_lsan_suppressions)
  endif()
endfunction()
