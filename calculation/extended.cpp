#include "calculation/extended.h"

#include <bit>
#include <cstring>
#include <utility>

#include "calculation/wide_uint.h"
#include "extended_rounding.h"

namespace calculation {

namespace {

constexpr std::uint16_t kSignBit = 0x8000;

// The x87 unit's default NaN ("real indefinite"), the result of an invalid
// operation.
constexpr Extended kDefaultNaN = Extended::FromBits(0xFFFF, 0xC000000000000000ull);
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

Extended Infinity(bool negative) {
    return Extended::FromBits(
        static_cast<std::uint16_t>((negative ? kSignBit : 0u) | Extended::kMaxBiasedExponent),
        Extended::kIntegerBit);
}
Extended Zero(bool negative) { return Extended::FromBits(negative ? kSignBit : 0u, 0); }

// Patterns the 387 and later refuse as operands: an exponent other than 0
// with the integer bit clear (unnormals, pseudo-infinities, pseudo-NaNs).
bool IsUnsupported(const Extended& x) {
    return x.BiasedExponent() != 0 && (x.Significand() & Extended::kIntegerBit) == 0;
}

Extended Quieted(const Extended& x) {
    return Extended::FromBits(x.SignAndExponent(), x.Significand() | kQuietBit);
}

// The result of an operation with a NaN or an unsupported operand: the
// invalid-operand check comes first, then the NaN rules (of two NaNs the one
// with the larger significand, a quiet one before a signalling one).
bool SpecialOperand(const Extended& a, const Extended& b, Extended& result) {
    if (IsUnsupported(a) || IsUnsupported(b)) {
        result = kDefaultNaN;
        return true;
    }
    const bool aNaN = a.IsNaN(), bNaN = b.IsNaN();
    if (!aNaN && !bNaN) return false;
    if (aNaN && bNaN) {
        const bool aQuiet = (a.Significand() & kQuietBit) != 0;
        const bool bQuiet = (b.Significand() & kQuietBit) != 0;
        if (aQuiet != bQuiet) {
            result = aQuiet ? a : b;
        } else {
            const std::uint64_t ma = a.Significand() | kQuietBit, mb = b.Significand() | kQuietBit;
            result = Quieted(ma > mb || (ma == mb && !a.IsNegative()) ? a : b);
        }
    } else {
        result = Quieted(aNaN ? a : b);
    }
    return true;
}

// A finite nonzero value as m * 2^e with m's bit 63 set.
struct Unpacked {
    std::uint64_t m;
    std::int64_t e;
};

Unpacked Unpack(const Extended& x) {
    const int biased = x.BiasedExponent() == 0 ? 1 : x.BiasedExponent();
    const int shift = std::countl_zero(x.Significand());
    return {x.Significand() << shift, std::int64_t{biased} - Extended::kExponentBias - 63 - shift};
}

}  // namespace

Extended detail::MultiplyGeneral(Extended a, Extended b) {
    Extended special;
    if (SpecialOperand(a, b, special)) return special;
    const bool negative = a.IsNegative() != b.IsNegative();
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.IsZero() || b.IsZero()) return kDefaultNaN;
        return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Zero(negative);
    const Unpacked x = Unpack(a), y = Unpack(b);
    return detail::RoundToExtended(detail::MultiplyWide(x.m, y.m), false, x.e + y.e, negative);
}

Extended detail::DivideGeneral(Extended a, Extended b) {
    Extended special;
    if (SpecialOperand(a, b, special)) return special;
    const bool negative = a.IsNegative() != b.IsNegative();
    if (!a.IsFinite()) return b.IsFinite() ? Infinity(negative) : kDefaultNaN;
    if (!b.IsFinite()) return Zero(negative);
    if (b.IsZero()) return a.IsZero() ? kDefaultNaN : Infinity(negative);
    if (a.IsZero()) return Zero(negative);

    // The quotient's leading 64 bits and its rounding bit, at the scale of
    // a 128-bit integer, and the rest as the sticky bit.
    const Unpacked x = Unpack(a), y = Unpack(b);
    const detail::SignificandQuotient q = detail::DivideSignificands(x.m, y.m);
    const detail::U128 bits(q.kept, q.roundBit ? Extended::kIntegerBit : 0);
    return detail::RoundToExtended(bits, q.sticky, x.e - y.e - (q.belowOne ? 128 : 127), negative);
}

namespace {

Extended Add(Extended a, Extended b, bool negateB) {
    Extended special;
    if (SpecialOperand(a, b, special)) return special;
    const bool aNegative = a.IsNegative();
    const bool bNegative = b.IsNegative() != negateB;
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.IsFinite()) return Infinity(bNegative);
        if (b.IsFinite() || aNegative == bNegative) return Infinity(aNegative);
        return kDefaultNaN;
    }
    if (b.IsZero()) {
        // x + 0 is x (canonical); the sum of two zeros is -0 only if both are.
        if (a.IsZero()) return Zero(aNegative && bNegative);
        const Unpacked x = Unpack(a);
        return detail::RoundToExtended(x.m, false, x.e, aNegative);
    }
    if (a.IsZero()) {
        const Unpacked y = Unpack(b);
        return detail::RoundToExtended(y.m, false, y.e, bNegative);
    }

    Unpacked x = Unpack(a), y = Unpack(b);
    bool negative = aNegative;
    bool yNegative = bNegative;
    if (x.e < y.e || (x.e == y.e && x.m < y.m)) {
        std::swap(x, y);
        std::swap(negative, yNegative);
    }
    // Both as 128-bit integers at x's scale: 64 guard bits below the
    // significands, and anything shifted out of y is sticky.
    const detail::U128 big(x.m, 0);
    detail::U128 small(y.m, 0);
    bool sticky = false;
    const std::int64_t distance = x.e - y.e;
    if (distance >= 128) {
        small = 0;
        sticky = true;
    } else if (distance > 0) {
        sticky = detail::AnyLowBits(small, static_cast<int>(distance));
        small = small >> static_cast<int>(distance);
    }
    std::int64_t exponent = x.e - 64;
    detail::U128 sum;
    if (negative == yNegative) {
        sum = big + small;
        if (sum < big) {  // carried out of 128 bits
            sticky = sticky || (sum.low & 1) != 0;
            sum = (sum >> 1) | detail::U128(Extended::kIntegerBit, 0);
            ++exponent;
        }
    } else {
        // With a sticky part f the difference is (big - small - 1) + (1 - f),
        // whose fraction is again strictly between 0 and 1.
        sum = big - small;
        if (sticky) sum = sum - 1;
        if (sum.IsZero() && !sticky) return Zero(false);  // x - x is +0
    }
    return detail::RoundToExtended(sum, sticky, exponent, negative);
}

}  // namespace

Extended detail::AddGeneral(Extended a, Extended b) { return Add(a, b, false); }
Extended detail::SubtractGeneral(Extended a, Extended b) { return Add(a, b, true); }

#if defined(TYREHEIGHT_X87_LONG_DOUBLE)
// x86 is little-endian: the significand, then the sign and exponent word.
long double Extended::ToLongDouble() const {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint16_t signAndExponent = SignAndExponent();
    std::memcpy(bytes, &significand_, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

Extended Extended::FromLongDouble(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return FromBits(signAndExponent, significand);
}
#endif

}  // namespace calculation
