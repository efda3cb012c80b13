# Whether this is an x86 glibc host (TYREHEIGHT_HOST_IS_X87_GLIBC), where
# TYREHEIGHT_HOST_TESTS (the top CMakeLists.txt) is on by default unless
# cross-compiling: the core tests against the x87 unit, GNU MPFR and glibc's
# strtold_l and locales, the fuzz target (same references) and the benchmarks
# (against strtold_l and the x87 unit) can run only there; the portable
# core_tests are built everywhere.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_INCLUDES ${PROJECT_SOURCE_DIR}/calculation/include)
check_cxx_source_compiles([=[
#include <cstdlib>
#include "calculation/extended.h"
#if !defined(TYREHEIGHT_X87_LONG_DOUBLE) || !defined(__GLIBC__)
#error not an x87 glibc host
#endif
int main() { return 0; }
]=] TYREHEIGHT_HOST_IS_X87_GLIBC)
unset(CMAKE_REQUIRED_INCLUDES)

# tyreheight_leave_out(NAME REASON): a test (or benchmark) this build cannot have,
# named with its reason at configure time and listed in left-out.txt in the build
# tree (one "NAME<tab>REASON" a line), which scripts/test.sh's summary reads.
function(tyreheight_leave_out name reason)
  message(STATUS "left out: ${name}: ${reason}")
  set_property(GLOBAL APPEND PROPERTY TYREHEIGHT_LEFT_OUT "${name}\t${reason}")
endfunction()
