#pragma once
// The fast path for the texts the boxes usually hold: few digits, a small
// exponent. Exact because the digits and the power of ten are both exact
// extended values, so one correctly rounded operation gives the result.

#include <cstdint>
#include <string_view>

#include "calculation/extended.h"

namespace calculation::detail {

// 10^0 .. 10^27 are exact extended values: 10^k = 5^k * 2^k and 5^27 < 2^64.
constexpr int kMaxExactPow10 = 27;

// d * 10^e, exactly rounded, when d < 10^19 and the power of ten is exact
// (|e| <= 27, or e above 27 with d small enough to take the excess); false
// otherwise. d != 0. The result is finite.
bool TryShortPath(std::uint64_t d, std::int64_t e, Extended& result);

// The whole of TextToReal for a text of at most 38 mantissa digits and at
// most three exponent digits, in one pass with the grammar's checks in the
// scanner's order. It decides only texts it accepts and whose value
// TryShortPath or the fixed-width middle path gives exactly; for anything
// else (rejected texts too) it returns false and the general path starts over.
bool TryShortText(std::string_view text, std::string_view separator, Extended& result);

}  // namespace calculation::detail
