# GoogleTest for a cross build that has no GoogleTest package of its own (the
# MinGW-w64 one): Debian's sources (package googletest) built with the cross
# compiler, under the names find_package(GTest) gives.
# TYREHEIGHT_GOOGLETEST_SOURCE: the top CMakeLists.txt.
if(NOT EXISTS "${TYREHEIGHT_GOOGLETEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "No GoogleTest sources in ${TYREHEIGHT_GOOGLETEST_SOURCE} (apt-get install googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${TYREHEIGHT_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
# Its own sources are not ours to warn about (GCC 12 reports a -Wrestrict false
# positive inside them).
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
if(NOT TARGET GTest::gtest_main)  # GoogleTest 1.11 and later name them so itself
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# Listing the tests means running them, under the emulator: at test time, not
# after every link.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
