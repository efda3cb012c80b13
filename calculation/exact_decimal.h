#pragma once
// The exact (big-integer) halves of the conversions: used when the short,
// exact long double arithmetic of number_text.cpp cannot guarantee the result.

#include <cstdint>
#include <string_view>

#include "calculation/big_uint.h"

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
                       bool negative, long double& result);

// The middle path: d * 10^exponent10 for d < 10^38 and |exponent10| <= 27,
// exactly rounded with 128- and 192-bit integer arithmetic (the power of five
// fits 64 bits, so no big integer is needed). The result is always finite.
long double WideDecimalToExtended(Uint128 d, int exponent10, bool negative);

// The first 16 significant decimal digits of |x| (truncated, not rounded) and
// the decimal exponent k with 10^(k-1) <= |x| < 10^k. x is finite and nonzero.
void LeadingDigits16(long double x, std::uint64_t& digits, int& k);

}  // namespace calculation::detail
