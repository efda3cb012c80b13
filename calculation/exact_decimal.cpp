#include "exact_decimal.h"

#include "big_uint.h"
#include "extended_rounding.h"

namespace calculation::detail {

namespace {

// 5^0 .. 5^27, all below 2^63: a lookup, not a chain of dependent multiplications.
struct Pow5Table {
    std::uint64_t v[28];
    constexpr Pow5Table() : v() {
        v[0] = 1;
        for (int i = 1; i < 28; ++i) v[i] = v[i - 1] * 5;
    }
    constexpr std::uint64_t operator[](int i) const { return v[i]; }
};
constexpr Pow5Table kPow5;

// Appends the first `count` significant digits of the runs to `n`, nineteen
// at a time.
void AppendDigits(const DigitRuns& runs, std::int64_t count, BigUint& n) {
    std::uint64_t chunk = 0;
    std::uint64_t scale = 1;
    bool started = false;
    for (std::string_view run : {runs.integer, runs.fraction}) {
        for (char c : run) {
            if (count == 0) break;
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (!started && digit == 0) continue;
            started = true;
            chunk = chunk * 10 + digit;
            scale *= 10;
            --count;
            if (scale == 10000000000000000000ull) {
                n.MulAdd(scale, chunk);
                chunk = 0;
                scale = 1;
            }
        }
    }
    if (scale != 1) n.MulAdd(scale, chunk);
}

}  // namespace

Extended WideDecimalToExtended(U128 d, int exponent10, bool negative) {
    const std::uint64_t pow5 = kPow5[exponent10 < 0 ? -exponent10 : exponent10];

    if (exponent10 >= 0) {
        // d * 5^e in three 64-bit words (below 2^190), then its leading 128 bits.
        const U128 low = MultiplyWide(d.low, pow5);
        const U128 high = MultiplyWide(d.high, pow5) + low.high;
        const std::uint64_t w0 = low.low, w1 = high.low, w2 = high.high;
        if (w2 == 0) return RoundToExtended(U128(w1, w0), false, exponent10, negative);
        const int shift = BitLength(w2);  // drop this many low bits
        const U128 q = (U128(w2) << (128 - shift)) | (U128(w1, w0) >> shift);
        const bool sticky = (w0 & (~std::uint64_t{0} >> (64 - shift))) != 0;
        return RoundToExtended(q, sticky, exponent10 + shift, negative);
    }

    // d * 2^s / 5^f with s chosen so that the quotient has 65 or 66 bits
    // (enough for 64 bits, the rounding bit and, from the remainder, the
    // sticky bit). The numerator then fits 128 bits. For a long d, s is
    // negative: floor(floor(d / 2^-s) / 5^f) is still the quotient, and the
    // bits shifted out join the sticky bit.
    const int f = -exponent10;
    const int s = 65 + BitLength(pow5) - BitLength(d);
    U128 numerator;
    bool sticky = false;
    if (s >= 0) {
        numerator = d << s;
    } else {
        numerator = d >> -s;
        sticky = AnyLowBits(d, -s);
    }
    std::uint64_t remainder = 0;
    const U128 quotient = Divide(numerator, pow5, remainder);
    return RoundToExtended(quotient, sticky || remainder != 0, -s - f, negative);
}

bool DecimalToExtended(const DigitRuns& runs, std::int64_t count, std::int64_t exponent10,
                       bool negative, Extended& result) {
    // Beyond kMaxExactDigits digits the truncated value T and T + 1 ulp of the
    // last kept digit enclose no halfway point, so a sticky bit is enough.
    bool sticky = false;
    if (count > kMaxExactDigits) {
        exponent10 += count - kMaxExactDigits;
        count = kMaxExactDigits;
        sticky = true;
    }
    BigUint n;
    AppendDigits(runs, count, n);

    if (exponent10 >= 0) {
        // An integer: its leading 67 bits plus a sticky bit for the rest.
        n.MulPow5(exponent10);
        const std::int64_t length = n.BitLength();
        const int take = length > 67 ? 67 : static_cast<int>(length);
        bool lower = false;
        const U128 q = n.Bits(length - take, take, lower);
        result = RoundToExtended(q, sticky || lower, exponent10 + (length - take), negative);
        return !result.IsInfinite();
    }

    // n / (5^f * 2^f): scale so that the quotient by 5^f has 66 or 67 bits,
    // the remainder being the sticky part.
    const std::int64_t f = -exponent10;
    BigUint den(1);
    den.MulPow5(f);
    const std::int64_t shift = den.BitLength() - n.BitLength() + 66;
    if (shift >= 0) {
        n.ShiftLeft(shift);
    } else {
        den.ShiftLeft(-shift);
    }
    const U128 q = DivideSmallQuotient(n, den);
    result = RoundToExtended(q, sticky || !n.IsZero(), -shift - f, negative);
    return !result.IsInfinite();
}

}  // namespace calculation::detail
