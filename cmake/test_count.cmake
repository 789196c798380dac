# Writes how many cases a GoogleTest program holds: cmake -DPROGRAM=... -DOUT=... -P test_count.cmake
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()
# Cases are the indented lines; suites start at the margin.
string(REGEX MATCHALL "\n  [^\n]+" cases "\n${listing}")
list(LENGTH cases count)
file(WRITE ${OUT} "set(orvalen_case_count ${count})\n")
