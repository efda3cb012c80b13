#pragma once
// RealToText for a whole number held as an integer: the same text as
// RealToText(static_cast<long double>(h)), which is exact. CalculateTyreHeight
// uses it so that H is never stored as an extended value only to have its
// bits read back (a load that stalls behind the 80-bit store).

#include <cstdint>
#include <string>

namespace calculation::detail {

std::string WholeToText(std::int64_t h);

}  // namespace calculation::detail
