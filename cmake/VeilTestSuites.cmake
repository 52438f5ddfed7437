# Read by CTest for one test program: registers the program's GoogleTest suites
# as CTest tests, each test running consecutive suites of about GROUP cases in
# one process (a suite is never split), or each case of a suite named in
# PER_CASE as its own test (one process per case). A suite named in ALONE is a
# group of its own.
# A test's cost (CTest starts the costliest first) is its cases times CASE_COST.
# With FLAT on, the suites not named in THREE_D (those that draw models) run
# without a depth buffer (the software GL draws 2-D much faster without one),
# grouped apart from those that do.
# Input variables: NAME, EXE, LIST_FILE, WORKDIR, ENV, PER_CASE, GROUP, ALONE, CASE_COST, FLAT, THREE_D.
# The program is listed again only when it (or this script) is newer than the last list.

if(NOT EXISTS "${EXE}")
  add_test("${NAME}.NOT_BUILT" "${EXE}")
  return()
endif()

if(NOT EXISTS "${LIST_FILE}" OR "${EXE}" IS_NEWER_THAN "${LIST_FILE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${LIST_FILE}")
  # Listing allocates nothing worth a leak scan.
  set(asan_options "$ENV{ASAN_OPTIONS}")
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
  execute_process(COMMAND "${EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKDIR}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_err RESULT_VARIABLE rc)
  set(ENV{ASAN_OPTIONS} "${asan_options}")
  if(NOT rc EQUAL 0)
    # Run the program as a test, so that its failure shows in the summary.
    add_test("${NAME}.LIST_FAILED" "${EXE}" --gtest_list_tests)
    set_tests_properties("${NAME}.LIST_FAILED" PROPERTIES ENVIRONMENT "${ENV}")
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(out "")
  set(suite "")
  foreach(line IN LISTS lines)
    # Parameter notes follow a test or suite name after "  #".
    string(REGEX REPLACE " +#.*$" "" line "${line}")
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      if(suite MATCHES "^DISABLED_")
        set(suite "")
      endif()
      string(APPEND out "suite ${suite}\n")
    elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+)$")
      set(case "${CMAKE_MATCH_1}")
      if(NOT case MATCHES "^DISABLED_")
        string(APPEND out "case ${suite}.${case}\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${LIST_FILE}" "${out}")
endif()

# The environment of a process running the suite.
function(veil_suite_env suite out)
  set(env "${ENV}")
  list(FIND THREE_D "${suite}" three_d)
  if(FLAT AND three_d EQUAL -1)
    list(APPEND env "VEIL_TEST_DEPTH_BITS=0")
  endif()
  set(${out} "${env}" PARENT_SCOPE)
endfunction()

file(STRINGS "${LIST_FILE}" entries)
set(suites "")
foreach(entry IN LISTS entries)
  if(entry MATCHES "^case (([^.]+)\\..*)$")
    set(full "${CMAKE_MATCH_1}")
    set(suite "${CMAKE_MATCH_2}")
    # The suite's test is created with its first case; a case count is its cost.
    list(FIND suites "${suite}" known)
    if(known EQUAL -1)
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    endif()
    math(EXPR count_${suite} "${count_${suite}} + 1")
    list(FIND PER_CASE "${suite}" per_case)
    if(NOT per_case EQUAL -1)
      veil_suite_env("${suite}" env)
      add_test("${NAME}.${full}" "${EXE}" "--gtest_filter=${full}")
      set_tests_properties("${NAME}.${full}" PROPERTIES ENVIRONMENT "${env}"
        WORKING_DIRECTORY "${WORKDIR}" LABELS "${NAME}" COST "${CASE_COST}")
    endif()
  endif()
endforeach()
# A test is named after its first suite, and its last when it runs more.
function(veil_add_suite_group group cases)
  list(GET group 0 first)
  list(GET group -1 last)
  set(test "${NAME}.${first}")
  if(NOT first STREQUAL last)
    set(test "${NAME}.${first}..${last}")
  endif()
  veil_suite_env("${first}" env)
  list(TRANSFORM group APPEND ".*")
  string(JOIN ":" filter ${group})
  add_test("${test}" "${EXE}" "--gtest_filter=${filter}")
  math(EXPR cost "${cases} * ${CASE_COST}")
  set_tests_properties("${test}" PROPERTIES ENVIRONMENT "${env}"
    WORKING_DIRECTORY "${WORKDIR}" LABELS "${NAME}" COST "${cost}" TIMEOUT 1200)
endfunction()

if(NOT GROUP)
  set(GROUP 1)
endif()
if(NOT CASE_COST)
  set(CASE_COST 1)
endif()
# Two groups fill at once: suites with a depth buffer (kind 1) and without (kind 0).
set(group_0 "")
set(group_1 "")
set(group_cases_0 0)
set(group_cases_1 0)
foreach(suite IN LISTS suites)
  list(FIND PER_CASE "${suite}" per_case)
  list(FIND ALONE "${suite}" alone)
  list(FIND THREE_D "${suite}" three_d)
  set(kind 1)
  if(FLAT AND three_d EQUAL -1)
    set(kind 0)
  endif()
  if(NOT alone EQUAL -1)
    veil_add_suite_group("${suite}" ${count_${suite}})
  elseif(per_case EQUAL -1)
    list(APPEND group_${kind} "${suite}")
    math(EXPR group_cases_${kind} "${group_cases_${kind}} + ${count_${suite}}")
    if(group_cases_${kind} GREATER_EQUAL GROUP)
      veil_add_suite_group("${group_${kind}}" ${group_cases_${kind}})
      set(group_${kind} "")
      set(group_cases_${kind} 0)
    endif()
  endif()
endforeach()
foreach(kind 0 1)
  if(group_${kind})
    veil_add_suite_group("${group_${kind}}" ${group_cases_${kind}})
  endif()
endforeach()
