# The arithmetic is defined on the x87 80-bit extended format: refuse any
# target where long double is something else (binary64, binary128, double-double).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "long double is not x87 extended");
int main() { return 0; }
]=] TYREHEIGHT_LONG_DOUBLE_IS_X87)
if(NOT TYREHEIGHT_LONG_DOUBLE_IS_X87)
  message(FATAL_ERROR
    "This program computes in the x87 80-bit extended format (a 64-bit significand), "
    "which must be the target's long double, as on x86-64 Linux. "
    "This compiler's long double is a different format; build for x86-64 (or i386) instead.")
endif()
