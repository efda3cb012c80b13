#include "extended_rounding.h"

#include <bit>

namespace calculation::detail {

Extended RoundToExtended(U128 q, bool sticky, std::int64_t exponent, bool negative) {
    const std::uint16_t sign = negative ? 0x8000u : 0u;
    if (q.IsZero()) return Extended::FromBits(sign, 0);

    // Normalised so that bit 127 is the leading one: value = q * 2^exponent.
    const int leadingZeros = 128 - BitLength(q);
    q = q << leadingZeros;
    exponent -= leadingZeros;
    std::int64_t biased = exponent + 127 + Extended::kExponentBias;

    // The usual case, a normal result: the high word is kept, the low word's
    // top bit rounds and the rest is sticky (what the general case below does
    // with 64 low bits to drop, without the shifts).
    if (biased >= 1 && biased < Extended::kMaxBiasedExponent) {
        const Rounded rounded =
            RoundToNearestEven(q.high, (q.low >> 63) != 0, sticky || (q.low << 1) != 0);
        biased += static_cast<std::int64_t>(rounded.carry);
        if (biased == Extended::kMaxBiasedExponent)
            return Extended::FromBits(
                static_cast<std::uint16_t>(sign | Extended::kMaxBiasedExponent),
                Extended::kIntegerBit);
        return Extended::FromBits(static_cast<std::uint16_t>(sign | biased),
                                  rounded.significand | (rounded.carry << 63));
    }

    // Low bits of q that fall below the last kept bit: 64 for a normal result,
    // more for a subnormal one (whose last bit is 2^-16445 whatever its size).
    std::int64_t drop = 64;
    if (biased < 1) {
        drop += 1 - biased;
        biased = 0;
    }
    std::uint64_t kept = 0;
    bool roundBit = false;
    if (drop <= 128) {
        const int n = static_cast<int>(drop);
        kept = n == 128 ? 0 : (q >> n).low;
        roundBit = ((q >> (n - 1)).low & 1) != 0;
        sticky = sticky || AnyLowBits(q, n - 1);
    } else {
        sticky = true;  // all of q lies below half the smallest subnormal
    }
    const Rounded rounded = RoundToNearestEven(kept, roundBit, sticky);
    kept = rounded.significand;
    if (rounded.carry !=
        0) {  // all ones rounded up (past the top of the range; a subnormal's top bit is clear)
        kept = Extended::kIntegerBit;
        ++biased;
    }
    // A subnormal that rounded up to the smallest normal value.
    if (biased == 0 && (kept & Extended::kIntegerBit) != 0) biased = 1;
    if (biased >= Extended::kMaxBiasedExponent)
        return Extended::FromBits(static_cast<std::uint16_t>(sign | Extended::kMaxBiasedExponent),
                                  Extended::kIntegerBit);
    return Extended::FromBits(static_cast<std::uint16_t>(sign | biased), kept);
}

}  // namespace calculation::detail
