# Run by CTest (see QuibTestSuites.cmake): lists the suites of one test
# program and adds one test per suite. Set by the caller:
#   quib_suites_program      the test program
#   quib_suites_list         where the program's list is kept between runs
#   quib_suites_launcher     command that runs the program (may be empty)
#   quib_suites_environment  VAR=value items for every test
#   quib_suites_environment_modification  VAR=op:value items for every test
#   quib_suites_per_case     suites listed as one test per case
#   quib_suites_labels       SUITE=LABEL items: labels a suite has besides
#                            the program's name

get_filename_component(quib_suites_name "${quib_suites_program}" NAME)

if(NOT EXISTS "${quib_suites_program}")
  # A program that was not built must fail the run, not vanish from it.
  add_test("${quib_suites_name}_NOT_BUILT" "${quib_suites_program}")
  return()
endif()

# The list is made again only when the program changed since.
set(quib_suites_output "")
if(EXISTS "${quib_suites_list}" AND NOT "${quib_suites_program}" IS_NEWER_THAN "${quib_suites_list}")
  file(READ "${quib_suites_list}" quib_suites_output)
else()
  execute_process(
    COMMAND ${quib_suites_launcher} "${quib_suites_program}" --gtest_list_tests
    WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}"
    TIMEOUT 120
    RESULT_VARIABLE quib_suites_result
    OUTPUT_VARIABLE quib_suites_output
    ERROR_VARIABLE quib_suites_error)
  if(NOT quib_suites_result EQUAL 0)
    message(WARNING "${quib_suites_name} --gtest_list_tests failed (${quib_suites_result}):\n"
                    "${quib_suites_error}")
    # Listing failed: one test that runs the whole program shows why.
    add_test("${quib_suites_name}_LIST_FAILED" ${quib_suites_launcher} "${quib_suites_program}")
    return()
  endif()
  file(WRITE "${quib_suites_list}" "${quib_suites_output}")
endif()

# --gtest_list_tests prints "Suite." then "  Case" lines; typed and
# parameterised tests add "  # ..." comments, which are dropped.
string(REPLACE ";" "\\;" quib_suites_output "${quib_suites_output}")
string(REPLACE "\n" ";" quib_suites_lines "${quib_suites_output}")
set(quib_suites_filter "$ENV{QUIB_TEST_CASES}")
set(quib_suite "")
set(quib_suite_cases "")

macro(quib_suites_flush)
  if(NOT quib_suite STREQUAL "")
    set(quib_suite_tests "")
    list(FIND quib_suites_per_case "${quib_suite}" quib_suite_per_case)
    if((quib_suites_filter STREQUAL "" OR quib_suite MATCHES "${quib_suites_filter}")
       AND quib_suite_per_case GREATER -1)
      foreach(quib_case IN LISTS quib_suite_cases)
        list(APPEND quib_suite_tests "${quib_suite}.${quib_case}|${quib_suite}.${quib_case}")
      endforeach()
    elseif(quib_suites_filter STREQUAL "" OR quib_suite MATCHES "${quib_suites_filter}")
      list(APPEND quib_suite_tests "${quib_suite}|${quib_suite}.*")
    else()
      set(quib_suite_matched "")
      foreach(quib_case IN LISTS quib_suite_cases)
        if("${quib_suite}.${quib_case}" MATCHES "${quib_suites_filter}")
          list(APPEND quib_suite_matched "${quib_suite}.${quib_case}|${quib_suite}.${quib_case}")
        endif()
      endforeach()
      if(quib_suite_matched STREQUAL "")
        list(APPEND quib_suite_tests "${quib_suite}|${quib_suite}.*")
      else()
        set(quib_suite_tests ${quib_suite_matched})
      endif()
    endif()
    set(quib_suite_labels "${quib_suites_name}")
    foreach(quib_item IN LISTS quib_suites_labels)
      if(quib_item MATCHES "^${quib_suite}=(.+)$")
        list(APPEND quib_suite_labels "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    foreach(quib_entry IN LISTS quib_suite_tests)
      string(REPLACE "|" ";" quib_entry "${quib_entry}")
      list(GET quib_entry 0 quib_test_name)
      list(GET quib_entry 1 quib_test_filter)
      add_test("${quib_test_name}" ${quib_suites_launcher} "${quib_suites_program}"
               "--gtest_filter=${quib_test_filter}")
      set_tests_properties("${quib_test_name}" PROPERTIES
                           WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}"
                           ENVIRONMENT "${quib_suites_environment}"
                           ENVIRONMENT_MODIFICATION "${quib_suites_environment_modification}"
                           LABELS "${quib_suite_labels}")
    endforeach()
  endif()
endmacro()

foreach(quib_line IN LISTS quib_suites_lines)
  string(REGEX REPLACE "#.*" "" quib_line "${quib_line}")
  string(STRIP "${quib_line}" quib_stripped)
  if(quib_stripped STREQUAL "")
    continue()
  endif()
  if(quib_line MATCHES "^[^ ]")
    # Only "Suite." lines open a suite; gtest_main's greeting is not one.
    if(NOT quib_stripped MATCHES "\\.$")
      continue()
    endif()
    quib_suites_flush()
    string(REGEX REPLACE "\\.$" "" quib_suite "${quib_stripped}")
    set(quib_suite_cases "")
    # A suite whose every case is disabled runs nothing; it is left out.
    if(quib_suite MATCHES "^DISABLED_")
      set(quib_suite "")
    endif()
  elseif(NOT quib_stripped MATCHES "^DISABLED_")
    list(APPEND quib_suite_cases "${quib_stripped}")
  endif()
endforeach()
quib_suites_flush()
