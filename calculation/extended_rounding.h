#pragma once
// The one rounding step behind every Extended result: an exact binary value,
// given as a 128-bit integer, an exponent and a sticky bit, to the nearest
// extended value (ties to even), with gradual underflow and overflow to
// infinity. The general operations and the decimal conversions end here; the
// operators' fast paths (extended_fast.h) take the cases where this reduces
// to RoundToNearestEven alone and call that.

#include <cstdint>

#include "calculation/extended.h"
#include "calculation/wide_uint.h"

namespace calculation::detail {

// The exponent of a normal value's leading bit at its smallest.
constexpr std::int64_t kMinNormalExponent = 1 - Extended::kExponentBias;  // -16382

// Rounds (q + f) * 2^exponent, where 0 <= f < 1 and f > 0 exactly when
// `sticky`, to nearest extended, ties to even; negated when `negative`.
// q may be zero only when sticky is false (the result is then a signed zero).
// Too large a value gives an infinity. The rounding itself is
// RoundToNearestEven (extended_fast.h), on the 64 bits a normal or subnormal
// result keeps.
Extended RoundToExtended(U128 q, bool sticky, std::int64_t exponent, bool negative);

}  // namespace calculation::detail
