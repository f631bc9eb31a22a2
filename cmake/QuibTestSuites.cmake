# One CTest test per GoogleTest suite of a test program, not per case.
#
# A sanitizer build of the core tests is a large program whose start-up
# (loading, shadow memory, static constructors) costs more than most of its
# cases; one process per suite keeps the suites apart and runs CTest's jobs
# in parallel while paying that start-up once a suite.
#
# The suites are listed when CTest starts (the program is asked with
# --gtest_list_tests, and the list is kept until the program changes), so a
# new test needs no configure run. A case that fails is named in the
# suite's output ("[  FAILED  ] Suite.Case"), which --output-on-failure and
# the log show.
#
# Selecting: `ctest -R NAME` selects the suites whose name matches. To select
# single cases, set QUIB_TEST_CASES to the same regular expression (test.sh
# does this for -R): a suite whose own name does not match but some of whose
# cases do is then listed as one test per matching case, named Suite.Case.
#
# A suite whose cases each run whole programs (the command-line tests) can
# take minutes as one process, the longest test of the run; named in
# PER_CASE, it is listed as one test per case (Suite.Case), which CTest's
# jobs then share out.
#
# quib_test_suites(TARGET [LAUNCHER command...] [ENVIRONMENT VAR=value...]
#                  [ENVIRONMENT_MODIFICATION VAR=op:value...] [PER_CASE suite...])
#   LAUNCHER                  runs the program (e.g. under a virtual X server)
#   ENVIRONMENT               set for every suite
#   ENVIRONMENT_MODIFICATION  the test property of that name, for every suite
#   PER_CASE                  suites listed one test per case
#
# Every suite's tests carry the program's name as their label. A suite named
# in QUIB_SUITE_LABELS (items SUITE=LABEL, set by the caller) carries that
# label too.
function(quib_test_suites target)
  cmake_parse_arguments(S "" "" "LAUNCHER;ENVIRONMENT;ENVIRONMENT_MODIFICATION;PER_CASE" ${ARGN})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.list)
  # Values are written as bracket arguments so that quotes and spaces
  # survive into the CTest script.
  set(environment "")
  foreach(item ${S_ENVIRONMENT})
    string(APPEND environment " [==[${item}]==]")
  endforeach()
  set(modification "")
  foreach(item ${S_ENVIRONMENT_MODIFICATION})
    string(APPEND modification " [==[${item}]==]")
  endforeach()
  set(launcher "")
  foreach(item ${S_LAUNCHER})
    string(APPEND launcher " [==[${item}]==]")
  endforeach()
  set(labels "")
  foreach(item ${QUIB_SUITE_LABELS})
    string(APPEND labels " [==[${item}]==]")
  endforeach()
  set(per_case "")
  foreach(item ${S_PER_CASE})
    string(APPEND per_case " [==[${item}]==]")
  endforeach()
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(quib_suites_program [==[$<TARGET_FILE:${target}>]==])
set(quib_suites_list [==[${list_file}]==])
set(quib_suites_launcher${launcher})
set(quib_suites_environment${environment})
set(quib_suites_environment_modification${modification})
set(quib_suites_per_case${per_case})
set(quib_suites_labels${labels})
include([==[${CMAKE_SOURCE_DIR}/cmake/quib_test_suites_add.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
