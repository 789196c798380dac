# How each GoogleTest program's cases become ctest tests.
#
# ORVALEN_TEST_BATCH=1 (the default): one ctest test per case, as
# gtest_discover_tests lists them, so `ctest -R Case` runs just that case.
#
# ORVALEN_TEST_BATCH=N: one ctest test per batch of about N cases, each batch
# a process of its own that runs its share of the program through
# GoogleTest's sharding (GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX). Most cases
# here wait on a serial line for a fraction of a second, while starting a test
# process under AddressSanitizer and bringing up Qt in it costs more processor
# time than that: scripts/test.sh runs in batches. A failed batch names its
# failed cases; rerun one with the program's --gtest_filter.
set(ORVALEN_TEST_BATCH 1 CACHE STRING "GoogleTest cases per ctest test (1: each case its own test)")

# orvalen_gtests(<target> [EACH_CASE_ALONE] [ENVIRONMENT vars...] [LABELS labels...]
#                [RESOURCE_LOCK names...])
# EACH_CASE_ALONE keeps a process per case whatever the batch size.
function(orvalen_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EACH_CASE_ALONE" "" "ENVIRONMENT;LABELS;RESOURCE_LOCK")
  if(ORVALEN_TEST_BATCH LESS_EQUAL 1 OR arg_EACH_CASE_ALONE)
    set(properties "")
    foreach(property IN ITEMS ENVIRONMENT LABELS RESOURCE_LOCK)
      if(arg_${property})
        list(APPEND properties ${property} "${arg_${property}}")
      endif()
    endforeach()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    return()
  endif()

  set(environment "GTEST_TOTAL_SHARDS=\${batches}" "GTEST_SHARD_INDEX=\${index}" ${arg_ENVIRONMENT})
  set(properties "ENVIRONMENT \"${environment}\"")
  foreach(property IN ITEMS LABELS RESOURCE_LOCK)
    if(arg_${property})
      string(APPEND properties " ${property} \"${arg_${property}}\"")
    endif()
  endforeach()

  # The build counts the cases (they are known only once the program links);
  # ctest reads the count and makes the batches.
  set(count_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_case_count.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DOUT=${count_file}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_count.cmake
    BYPRODUCTS ${count_file}
    VERBATIM)
  set(batches_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake)
  file(GENERATE OUTPUT ${batches_file} CONTENT
"set(orvalen_case_count 0)
include([==[${count_file}]==] OPTIONAL)
if(orvalen_case_count EQUAL 0)
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
else()
  math(EXPR batches \"(\${orvalen_case_count} + ${ORVALEN_TEST_BATCH} - 1) / ${ORVALEN_TEST_BATCH}\")
  math(EXPR last \"\${batches} - 1\")
  foreach(index RANGE \${last})
    set(name \"${target}:\${index}/\${batches}\")
    add_test(\${name} [==[$<TARGET_FILE:${target}>]==])
    set_tests_properties(\${name} PROPERTIES
      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==] ${properties})
  endforeach()
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${batches_file})
endfunction()
