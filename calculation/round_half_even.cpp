// RoundHalfEven, from the bits alone.

#include "calculation/errors.h"
#include "calculation/number_text.h"

namespace calculation {

std::int64_t RoundHalfEven(Extended x) {
    if (!x.IsFinite()) throw EInvalidOp();
    const std::uint64_t significand = x.Significand();
    if ((significand >> 63) == 0) return 0;  // zero or subnormal: |x| < 0.5
    const int exponent = x.BiasedExponent() - Extended::kExponentBias;  // 2^exponent <= |x|
    if (exponent < -1) return 0;                                        // |x| < 0.5

    std::uint64_t magnitude;
    if (exponent >= 63) {
        if (exponent > 63 || significand != (1ull << 63) || !x.IsNegative()) throw EInvalidOp();
        magnitude = 1ull << 63;  // exactly -2^63
    } else {
        // The significand holds |x| * 2^(63 - exponent); shift out the fraction.
        const int shift = 63 - exponent;  // 1 .. 64
        // Shift 64 arises for 0.5 <= |x| < 1 and is handled apart because shifting a 64-bit value
        // by its full width is undefined; the whole significand is then fraction.
        const std::uint64_t integer = shift == 64 ? 0 : significand >> shift;
        const std::uint64_t fraction =
            shift == 64 ? significand : significand & ((1ull << shift) - 1);
        const std::uint64_t half = 1ull << (shift - 1);
        magnitude = integer;
        // A tie moves only an odd integer: 2.5 has integer part 2 and stays 2, while 3.5 goes to
        // 4.
        if (fraction > half || (fraction == half && (integer & 1) != 0)) ++magnitude;
        // Rounding can carry 2^63 - 0.5 up to 2^63, which fits only when negative.
        if (magnitude > (1ull << 63) || (magnitude == (1ull << 63) && !x.IsNegative()))
            throw EInvalidOp();
    }
    // Negating while still unsigned turns 2^63 into -2^63 without signed overflow.
    return x.IsNegative() ? static_cast<std::int64_t>(0 - magnitude)
                          : static_cast<std::int64_t>(magnitude);
}

}  // namespace calculation
