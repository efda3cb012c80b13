#pragma once
// RealToText for a whole number held as an integer: the same text as
// RealToText(Extended::FromInt64(h)), which is exact. CalculateTyreHeight
// uses it to skip building an extended value only to take it apart again.

#include <cstdint>
#include <string>

namespace calculation::detail {

std::string WholeToText(std::int64_t h);

}  // namespace calculation::detail
