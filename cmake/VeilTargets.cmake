# Helpers shared by the target folders.

# veil_library(NAME DIR [DEPS ...]): a static library of every source below DIR.
function(veil_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${dir})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Environment every test runs in: headless video and audio, a private writable folder.
set(VEIL_TEST_ENV
  "SDL_VIDEODRIVER=offscreen"
  "ALSOFT_DRIVERS=null"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "VEIL_ASSETS=${CMAKE_SOURCE_DIR}/assets"
)

# veil_test(NAME DIR [DEPS ...]): one GoogleTest program of every source in tests/DIR,
# each test case a CTest entry so that ctest -j runs them in parallel.
function(veil_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} veil_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_LIST ${name}_TESTS
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # A list-valued property does not survive discovery's argument passing, so the
  # environment is set on the discovered tests by a file CTest reads after them.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  file(WRITE ${env_file}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${VEIL_TEST_ENV}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
