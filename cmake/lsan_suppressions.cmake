# LeakSanitizer reads its suppressions from the program itself, so a test run by
# ctest, by hand or under a debugger applies the same list: the file is
# compiled into an object that GUI test programs link under ORVALEN_SANITIZE.
set(ORVALEN_LSAN_SUPPRESSIONS_FILE ${PROJECT_SOURCE_DIR}/tests/lsan_suppressions.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVALEN_LSAN_SUPPRESSIONS_FILE})
file(READ ${ORVALEN_LSAN_SUPPRESSIONS_FILE} ORVALEN_LSAN_SUPPRESSIONS)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/lsan/lsan_suppressions.cpp
     CONTENT "extern \"C\" const char* __lsan_default_suppressions()\n{\n    return R\"lsan(@ORVALEN_LSAN_SUPPRESSIONS@)lsan\";\n}\n"
     @ONLY)
add_library(orvalen_lsan_suppressions OBJECT ${CMAKE_BINARY_DIR}/lsan/lsan_suppressions.cpp)
