# GoogleTest and test registration, the same for native and cross builds.
#
# Native builds use the installed GoogleTest (find_package). Debian's
# libgtest-dev holds libraries for the build machine only, so a cross build
# (Linux under QEMU, Windows under Wine) compiles GoogleTest from the sources
# Debian ships in /usr/src/googletest with the cross compiler. Either way the
# targets are GTest::gtest and GTest::gtest_main.
if(CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/GoogleTestFromSource.cmake)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# tyreheight_add_gtest(<target> PREFIX <prefix> [LABELS <label>...])
# Natively (and under Wine) every test case becomes a ctest test
# (gtest_discover_tests). Under QEMU each launch costs far more than the
# cases it runs, and discovery would launch once more, so a Linux cross
# build registers the executable as one test named <prefix>all.
function(tyreheight_add_gtest target)
  cmake_parse_arguments(arg "" "PREFIX" "LABELS" ${ARGN})
  if(EMSCRIPTEN)
    # Under node: the build machine's files as they are (test data, the
    # vectors file), the wasm read synchronously from the disk (the loader
    # would otherwise fetch() a file path, which node refuses), and room for
    # the long texts some cases build.
    target_link_options(${target} PRIVATE
      -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  endif()
  if(CMAKE_CROSSCOMPILING AND NOT WIN32)
    add_test(NAME ${arg_PREFIX}all COMMAND ${target})
    set_tests_properties(${arg_PREFIX}all PROPERTIES LABELS "${arg_LABELS}")
  else()
    gtest_discover_tests(${target}
      TEST_PREFIX "${arg_PREFIX}"
      PROPERTIES LABELS "${arg_LABELS}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Where everything runs several times slower (under an emulator), the
# environment's TYREHEIGHT_TIME_FACTOR, a whole number, stretches the tests'
# fixed waits (the tests read it themselves) and, read here at configure time,
# their CTest time-outs.
set(TYREHEIGHT_TIME_FACTOR 1)
if("$ENV{TYREHEIGHT_TIME_FACTOR}" MATCHES "^[1-9][0-9]*$")
  set(TYREHEIGHT_TIME_FACTOR $ENV{TYREHEIGHT_TIME_FACTOR})
endif()

# tyreheight_scale_timeouts(): the TIMEOUT of every test of the calling
# directory multiplied by that factor; called at the end of a directory's list.
function(tyreheight_scale_timeouts)
  if(TYREHEIGHT_TIME_FACTOR EQUAL 1)
    return()
  endif()
  get_directory_property(tests TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT seconds)
    if(seconds)
      math(EXPR seconds "${seconds} * ${TYREHEIGHT_TIME_FACTOR}")
      set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
    endif()
  endforeach()
endfunction()
