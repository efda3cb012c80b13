#pragma once
// The exact halves of TextToReal, for what the short path cannot decide:
// a fixed-width middle path for up to 38 digits and a big-integer fallback
// for any length and exponent. Both end in RoundToExtended, so their results
// are exactly rounded, subnormals and the overflow threshold included.

#include <cstdint>
#include <string_view>

#include "calculation/extended.h"
#include "calculation/wide_uint.h"

namespace calculation::detail {

// Decimal significant digits spread over at most two runs of text (the integer
// and the fraction digits, which may start with zeros and may hold other
// digits after the last significant one).
struct DigitRuns {
    std::string_view integer;
    std::string_view fraction;
};

// Kept significant digits: every halfway point between two adjacent extended
// values, down to the subnormals, is written exactly in at most 11,515
// significant digits, so beyond this many digits only "is any later digit
// nonzero" can matter.
constexpr std::int64_t kMaxExactDigits = 11600;

// The value S * 10^exponent10, where S is the integer formed by the first
// `count` significant digits of `runs` (count >= 1, the last one nonzero),
// rounded to nearest extended, ties to even. The caller has already sent
// values far outside the range elsewhere: count + exponent10 lies within
// [-4950, 4933]. Returns false when the rounded value overflows.
bool DecimalToExtended(const DigitRuns& runs, std::int64_t count, std::int64_t exponent10,
                       bool negative, Extended& result);

// The middle path: d * 10^exponent10 for 0 < d < 10^38 and |exponent10| <= 27,
// exactly rounded with 128- and 192-bit integer arithmetic (the power of five
// fits 64 bits, so no big integer is needed). The result is always finite.
Extended WideDecimalToExtended(U128 d, int exponent10, bool negative);

}  // namespace calculation::detail
