#include "calculation/tyre_height.h"

#include <cmath>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "calculation/whole_text.h"

namespace calculation {

namespace {

// The program's factor from seat-diameter inches to millimetres is 25.6 (not
// the 25.4 of an inch): heights it has always given depend on it. The literal
// is the nearest extended value to 25.6.
constexpr long double kDiameterFactor = 25.6L;

// The operands are finite, so an infinite result means this step overflowed.
long double Checked(long double result) {
    if (std::isinf(result)) throw EOverflow();
    return result;
}

}  // namespace

std::string CalculateTyreHeight(const std::string& widthText, const std::string& profileText,
                                const std::string& diameterText) {
    const long double d = TextToReal(diameterText);
    const long double t = Checked(d * kDiameterFactor);
    const long double w = TextToReal(widthText);
    const long double p = TextToReal(profileText);
    long double u = Checked(w * p);
    u = u / 100.0L;
    u = Checked(u * 2.0L);
    const long double s = Checked(u + t);
    const std::int64_t h = RoundHalfEven(s);
    return detail::WholeToText(h);  // RealToText(H), without the round trip
}

}  // namespace calculation
