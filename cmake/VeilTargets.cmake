# Helpers shared by the target folders.

# What the build generates for the game (font sheets, sample models and grids,
# frame-only layouts, the shipped list) goes here, never into assets/; the
# programs look it up after the resource folder (the nearest "generated-assets"
# folder above the executable).
set(VEIL_GENERATED_ASSETS ${CMAKE_BINARY_DIR}/generated-assets)
include(${CMAKE_CURRENT_LIST_DIR}/RemoveOldGeneratedFiles.cmake)

# veil_library(NAME DIR [DEPS ...]): a library of every source below DIR
# (static, or shared with VEIL_SHARED_LIBS).
function(veil_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  add_library(${name} ${VEIL_LIBRARY_TYPE} ${srcs})
  target_include_directories(${name} PUBLIC ${dir})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# veil_optimise_for_tests(TARGET): in the sanitized debug build (the tests')
# the target's code is compiled with -O1. The engine's per-frame code runs in
# nearly every test, about half again slower unoptimised under the sanitizers;
# -O1 keeps every sanitizer check and line tables, and costs little to compile.
function(veil_optimise_for_tests target)
  if(VEIL_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# The headers that most game and test sources include; with VEIL_PCH they are
# compiled once per target.
set(VEIL_PCH_STD <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory>
  <set> <string> <unordered_map> <utility> <vector>)
set(VEIL_PCH_GAME
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManager.h
  ${CMAKE_SOURCE_DIR}/Classes/scene/Player.h
  ${CMAKE_SOURCE_DIR}/Classes/scene/Scene.h
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/Interface.h
  ${CMAKE_SOURCE_DIR}/Classes/data/zConfigDB.h
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxUIManager.h
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxGraphics/vxGraphics.h)

# veil_precompile(TARGET HEADERS...): the headers precompiled for the target when VEIL_PCH is on.
function(veil_precompile target)
  if(VEIL_PCH AND TARGET ${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Environment every test runs in: headless video and audio, a private writable folder.
set(VEIL_TEST_ENV
  "SDL_VIDEODRIVER=offscreen"
  "ALSOFT_DRIVERS=null"
  # The software GL draws in the drawing thread: two test processes sharing two
  # cores spend more handing each frame's tiles to helper threads than they gain.
  "LP_NUM_THREADS=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  # LeakSanitizer's exit scan does not walk the thread-local blocks of libraries
  # opened at run time (GL drivers, the HTTP and keyring libraries): its record of
  # them can be stale there and crash the scan. Freed memory is held back from
  # reuse up to 32 MB (256 by default), which still catches a use soon after
  # the free: the software GL allocates and frees buffers on every draw, which
  # otherwise come from fresh pages that the sanitizer maps and marks (some 5%
  # of the tests' time).
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:quarantine_size_mb=32"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "VEIL_ASSETS=${CMAKE_SOURCE_DIR}/assets"
)

# veil_test(NAME DIR [DEPS ...]): one GoogleTest program of every source below
# tests/DIR. CTest runs its suites in processes of about VEIL_TEST_GROUP_<NAME>
# cases each (default 1: a process per suite), so that ctest -j runs them in
# parallel while a program start, which costs about a second under the
# sanitizers, is paid once per group. A suite named in VEIL_TEST_ALONE, or a
# case of which calls a function named in VEIL_TEST_OWN_CALLS_<NAME>, runs in a
# process of its own; one named in VEIL_TEST_PER_CASE runs each case in its own.
# VEIL_TEST_CASE_COST_<NAME> is about the seconds a case runs
# (VEIL_TEST_OWN_CALL_COST_<NAME> one of a suite calling those): CTest starts the
# costliest tests first. With VEIL_TEST_FLAT_<NAME> on, the suites not named in
# VEIL_TEST_3D open their view without a depth buffer; with VEIL_TEST_SKETCH_<NAME>
# on, those not named in VEIL_TEST_PIXELS sketch the director's frames.
function(veil_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/${dir})
  target_link_libraries(${name} PRIVATE ${ARGN} veil_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  # A position-dependent program has no relative relocations for the loader to apply at each start.
  target_link_options(${name} PRIVATE -no-pie)
  if(VEIL_SANITIZE)
    # The tests' own code is checked for memory faults but not for undefined
    # behaviour: the code under test (libraries, client, devserver) keeps both,
    # and the test sources compile in about 40% less time.
    target_compile_options(${name} PRIVATE -fno-sanitize=undefined,float-cast-overflow)
  endif()
  # The suites are listed when CTest starts and the program is newer than its list.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(NAME [==[${name}]==])
set(EXE [==[$<TARGET_FILE:${name}>]==])
set(LIST_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.txt]==])
set(WORKDIR [==[${CMAKE_BINARY_DIR}]==])
set(ENV [==[${VEIL_TEST_ENV}]==])
set(PER_CASE [==[${VEIL_TEST_PER_CASE}]==])
set(GROUP [==[${VEIL_TEST_GROUP_${name}}]==])
set(ALONE [==[${VEIL_TEST_ALONE}]==])
set(OWN_CALLS [==[${VEIL_TEST_OWN_CALLS_${name}}]==])
set(OWN_CALL_COST [==[${VEIL_TEST_OWN_CALL_COST_${name}}]==])
set(CASE_COST [==[${VEIL_TEST_CASE_COST_${name}}]==])
set(FLAT [==[${VEIL_TEST_FLAT_${name}}]==])
set(THREE_D [==[${VEIL_TEST_3D}]==])
set(SKETCH [==[${VEIL_TEST_SKETCH_${name}}]==])
set(PIXELS [==[${VEIL_TEST_PIXELS}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/VeilTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# veil_unity_group(TARGET GROUP SOURCES...): with VEIL_UNITY the sources are
# compiled as one unit (cmake/UnityGroups.cmake lists the batches). The unit
# names them relative to itself, so the compiler cache serves it to any clone
# whose build folder sits as deep.
function(veil_unity_group target group)
  if(NOT VEIL_UNITY OR NOT TARGET ${target})
    return()
  endif()
  # A source the target no longer has (moved or removed) drops out of its batch.
  get_target_property(own ${target} SOURCES)
  set(dir ${CMAKE_BINARY_DIR}/unity)
  set(content "")
  set(batch "")
  foreach(src ${ARGN})
    if(src IN_LIST own)
      file(RELATIVE_PATH rel ${dir} ${src})
      string(APPEND content "#include \"${rel}\"\n")
      list(APPEND batch ${src})
    endif()
  endforeach()
  list(LENGTH batch count)
  if(count LESS 2)
    return()
  endif()
  set(unit ${dir}/${group}.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
  target_sources(${target} PRIVATE ${unit})
  # A test's fixture in an unnamed namespace of an included source reads to GCC
  # as a header's type; in the batch that is by design, not a fault.
  if(target MATCHES "_tests$")
    set_source_files_properties(${unit} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  set_source_files_properties(${batch} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()
