# A test program's cases become one ctest entry per test suite: a process and a
# Qt start per suite, not per case, and names that are the same in every listing.
# The suites named in EACH_CASE_APART get an entry per case instead, so that their
# long cases run side by side; LONG_PROPERTIES are set on those entries.
#
#   add_gtest_suites(test_remotedb PROPERTIES ENVIRONMENT X=1
#                    EACH_CASE_APART ResultsUsages/ManyTestPoints LONG_PROPERTIES COST 1000)
#
# The program is listed when ctest starts (as gtest_discover_tests' PRE_TEST mode
# does), so a build never runs a test program.
function(add_gtest_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES;EACH_CASE_APART;LONG_PROPERTIES")
  set(listing_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  # test_stations' suites are named stations.<suite>.
  string(REGEX REPLACE "^test_" "" entry_prefix "${target}")
  # Lists go into the generated script as bracket arguments, so no value is re-read.
  file(GENERATE OUTPUT "${listing_script}" CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(entry_prefix [==[${entry_prefix}.]==])
set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(common_properties [==[${arg_PROPERTIES}]==])
set(apart_suites [==[${arg_EACH_CASE_APART}]==])
set(long_properties [==[${arg_LONG_PROPERTIES}]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AddGoogleTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${listing_script}")
endfunction()
