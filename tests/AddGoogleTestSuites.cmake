# Run by ctest as it starts, for one test program (see GoogleTestSuites.cmake):
# lists the program's cases and adds an entry per suite, or per case for the
# suites in apart_suites. A program that cannot be listed becomes one failing entry.
execute_process(COMMAND "${program}" --gtest_list_tests
                WORKING_DIRECTORY "${working_directory}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  add_test("${entry_prefix}cannot_be_listed" "${program}" --gtest_list_tests)
  return()
endif()

# A parameter's printed value follows a "#" and may hold anything, brackets included,
# which a CMake list would misread: only the names are kept.
string(REGEX REPLACE "[ ]*#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# A process whose every selected case was skipped ends with 77 (see TestMain.cpp).
set(entry_properties WORKING_DIRECTORY "${working_directory}" SKIP_RETURN_CODE 77 ${common_properties})
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    # ctest reads this file without the policies that would allow if(IN_LIST).
    list(FIND apart_suites "${suite}" apart)
    if(apart EQUAL -1)
      add_test("${entry_prefix}${suite}" "${program}" "--gtest_filter=${suite}.*")
      set_tests_properties("${entry_prefix}${suite}" PROPERTIES ${entry_properties})
    endif()
  elseif(line MATCHES "^  ([^ ]+)$" AND NOT apart EQUAL -1)
    set(name "${entry_prefix}${suite}.${CMAKE_MATCH_1}")
    add_test("${name}" "${program}" "--gtest_filter=${suite}.${CMAKE_MATCH_1}")
    set_tests_properties("${name}" PROPERTIES ${entry_properties} ${long_properties})
  endif()
endforeach()
