#pragma once
// The calculation's number type: the x87 80-bit double-extended format (sign,
// 15-bit biased exponent, 64-bit significand with an explicit integer bit),
// with the operations done in software so that every CPU gives the x87 unit's
// bits. Each operation is exactly rounded to nearest, ties to the even
// significand, at 64 bits, as the x87 unit does at 64-bit precision with all
// exceptions masked:
//   - results too large round to infinity (the caller tests for it);
//   - results too small are denormalised and rounded once (gradual
//     underflow), possibly to zero, keeping the sign;
//   - denormal and pseudo-denormal operands (biased exponent 0, integer bit
//     clear or set) are read at the scale of exponent 1; results are canonical
//     (a subnormal that rounds up to 2^-16382 gets biased exponent 1);
//   - signed zeros: a product or quotient has the XOR of the signs; an exact
//     zero sum of two values of opposite sign is +0, (-0) + (-0) is -0;
//   - invalid operations (0 x inf, 0 / 0, inf / inf, inf - inf) and the
//     formats the 387 and later reject (unnormals, pseudo-infinities,
//     pseudo-NaNs) give the default NaN, FFFF C000000000000000; a NaN operand
//     comes back quieted (the larger significand of two, the quiet one of a
//     signalling and a quiet NaN); x / 0 for a nonzero x is a signed infinity.
// Nothing here reads or depends on the floating-point unit's state.

#include <bit>
#include <cfloat>
#include <cstdint>

// Where long double is the x87 format itself (x86 and x86-64), values convert
// to and from it exactly, for tests and for comparing with the hardware.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && (defined(__x86_64__) || defined(__i386__))
#define TYREHEIGHT_X87_LONG_DOUBLE 1
#endif

namespace calculation {

class Extended {
public:
    // The bias and the largest biased exponent (infinities and NaNs).
    static constexpr int kExponentBias = 16383;
    static constexpr int kMaxBiasedExponent = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    constexpr Extended() = default;  // +0

    // The bit image: bit 15 the sign, bits 14..0 the biased exponent; the
    // significand with the integer bit at bit 63.
    static constexpr Extended FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
        Extended x;
        x.signAndExponent_ = signAndExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t SignAndExponent() const {
        return static_cast<std::uint16_t>(signAndExponent_);
    }
    constexpr std::uint64_t Significand() const { return significand_; }

    // Exact for every 64-bit integer.
    static constexpr Extended FromUint64(std::uint64_t v) {
        if (v == 0) return {};
        const int shift = std::countl_zero(v);
        return FromBits(static_cast<std::uint16_t>(kExponentBias + 63 - shift), v << shift);
    }
    static constexpr Extended FromInt64(std::int64_t v) {
        const bool negative = v < 0;
        const Extended magnitude = FromUint64(negative ? 0 - static_cast<std::uint64_t>(v)
                                                       : static_cast<std::uint64_t>(v));
        return negative ? -magnitude : magnitude;
    }

    constexpr bool IsNegative() const { return (signAndExponent_ & 0x8000u) != 0; }
    constexpr int BiasedExponent() const { return static_cast<int>(signAndExponent_ & 0x7FFF); }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
    constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiasedExponent; }
    constexpr bool IsInfinite() const {
        return BiasedExponent() == kMaxBiasedExponent && significand_ == kIntegerBit;
    }
    // Any other pattern with the largest exponent, pseudo-infinity included.
    constexpr bool IsNaN() const { return !IsFinite() && !IsInfinite(); }

    // The sign flipped, whatever the value (as fchs does).
    constexpr Extended operator-() const {
        return FromBits(static_cast<std::uint16_t>(signAndExponent_ ^ 0x8000u), significand_);
    }

    // The same bit image: +0 and -0 differ, a NaN equals itself.
    friend constexpr bool operator==(const Extended&, const Extended&) = default;

#if defined(TYREHEIGHT_X87_LONG_DOUBLE)
    long double ToLongDouble() const;
    static Extended FromLongDouble(long double x);
#endif

private:
    // Both words full width: a 16-bit member would leave padding that copies
    // read back through a narrower store, which stalls store forwarding.
    std::uint64_t significand_ = 0;
    std::uint64_t signAndExponent_ = 0;  // below 2^16
};

namespace detail {

// The operations for every input (extended.cpp): specials, subnormal operands
// and results, overflow. The operators below try a fast path first.
Extended MultiplyGeneral(Extended a, Extended b);
Extended DivideGeneral(Extended a, Extended b);
Extended AddGeneral(Extended a, Extended b);
Extended SubtractGeneral(Extended a, Extended b);

}  // namespace detail

// By value: two registers each, where a reference would go through memory.
// Inline (extended_fast.h), so that a caller's values stay in registers.
inline Extended operator*(Extended a, Extended b);
inline Extended operator/(Extended a, Extended b);
inline Extended operator+(Extended a, Extended b);
inline Extended operator-(Extended a, Extended b);

}  // namespace calculation

#include "calculation/extended_fast.h"
