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

// What the functions below return when they do not decide: a NaN, which no
// decimal text has as its value. Returned in-band rather than through a
// reference, so the value comes back in registers.
constexpr Extended kNotShort = Extended::FromBits(0x7FFF, 0);
inline bool IsShort(const Extended& x) { return x.BiasedExponent() != 0x7FFF; }

// d * 10^e, exactly rounded, when d < 10^19 and the power of ten is exact
// (|e| <= 27, or e above 27 with d small enough to take the excess);
// kNotShort otherwise. d != 0. The result is finite.
Extended TryShortPath(std::uint64_t d, std::int64_t e);

// The whole of TextToReal for a text of at most 38 significant digits, read
// with the general scan's own grammar (grammar.h's ScanParts), so it accepts
// exactly the texts the scan accepts. It decides only those whose value
// TryShortPath or the fixed-width middle path gives exactly; for anything
// else (rejected texts too) it returns kNotShort and the general path starts
// over.
Extended TryShortText(std::string_view text, std::string_view separator);

}  // namespace calculation::detail
