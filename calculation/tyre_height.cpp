#include "calculation/tyre_height.h"

#include "calculation/errors.h"
#include "calculation/extended.h"
#include "calculation/number_text.h"
#include "whole_text.h"

namespace calculation {

namespace {

// The program's factor from seat-diameter inches to millimetres is 25.6 (not
// the 25.4 of an inch): heights it has always given depend on it. Held as
// the nearest extended value: 25.6 = 0.8 x 2^5, 0.8 = 0.CCCC... in hex, so
// 2^4 <= 25.6 < 2^5 (biased exponent 16383 + 4) and the significand
// CCCC...CC|CC... rounds up to ...CD.
constexpr Extended kDiameterFactor = Extended::FromBits(0x4003, 0xCCCCCCCCCCCCCCCDull);
constexpr Extended kHundred = Extended::FromUint64(100);
constexpr Extended kTwo = Extended::FromUint64(2);

// The operands are finite, so an infinite result means this step overflowed.
Extended Checked(const Extended& result) {
    if (result.IsInfinite()) throw EOverflow();
    return result;
}

}  // namespace

std::string CalculateTyreHeight(const std::string& widthText, const std::string& profileText,
                                const std::string& diameterText) {
    const Extended d = TextToReal(diameterText);
    const Extended t = Checked(d * kDiameterFactor);
    const Extended w = TextToReal(widthText);
    const Extended p = TextToReal(profileText);
    Extended u = Checked(w * p);
    u = u / kHundred;
    u = Checked(u * kTwo);
    const Extended s = Checked(u + t);
    const std::int64_t h = RoundHalfEven(s);
    return detail::WholeToText(h);  // RealToText(H), without the round trip
}

}  // namespace calculation
