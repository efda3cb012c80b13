#include "calculation/exact_decimal.h"

#include "calculation/big_uint.h"
#include "calculation/extended_bits.h"

namespace calculation::detail {

namespace {

int BitLength128(Uint128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(v);
    return low != 0 ? 64 - __builtin_clzll(low) : 0;
}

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

constexpr std::int64_t kMinNormalExponent = 1 - kExponentBias;        // -16382
constexpr std::int64_t kSubnormalUlpExponent = kMinNormalExponent - 63;  // -16445

// Rounds (q + f) * 2^binaryExponent, where 0 <= f < 1 and f > 0 exactly when
// `sticky`, to nearest extended, ties to even. q != 0.
bool RoundToExtended(Uint128 q, bool sticky, std::int64_t binaryExponent, bool negative,
                     long double& result) {
    const int length = BitLength128(q);
    const std::int64_t leading = length - 1 + binaryExponent;
    // Significant bits available at this magnitude: 64 for normal values,
    // fewer (possibly none) for subnormal ones.
    const std::int64_t precision =
        leading >= kMinNormalExponent ? 64 : leading - kSubnormalUlpExponent + 1;
    const std::int64_t drop = length - precision;

    Uint128 kept;
    std::int64_t ulpExponent = binaryExponent + drop;
    if (drop <= 0) {
        kept = q << -drop;  // exact: length <= precision <= 64
    } else if (drop > length) {
        kept = 0;  // below half of the smallest subnormal
    } else {
        const Uint128 half = Uint128{1} << (drop - 1);
        const Uint128 rest = q & ((Uint128{1} << drop) - 1);
        kept = q >> drop;
        if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
    }

    ExtendedBits bits;
    bits.negative = negative;
    if (kept == 0) {
        result = Pack(bits);
        return true;
    }
    if (kept == Uint128{1} << 64) {  // rounding carried into a new binade
        kept >>= 1;
        ++ulpExponent;
    }
    bits.significand = static_cast<std::uint64_t>(kept);
    if ((bits.significand >> 63) != 0) {
        const std::int64_t biased = ulpExponent + 63 + kExponentBias;
        if (biased >= kMaxBiasedExponent) return false;
        bits.biasedExponent = static_cast<std::uint16_t>(biased);
    } else {
        bits.biasedExponent = 0;  // subnormal: ulpExponent is the subnormal ulp
    }
    result = Pack(bits);
    return true;
}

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

long double WideDecimalToExtended(Uint128 d, int exponent10, bool negative) {
    constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
    const std::uint64_t pow5 = kPow5[exponent10 < 0 ? -exponent10 : exponent10];
    long double result = 0;

    if (exponent10 >= 0) {
        // d * 5^e in three 64-bit words (below 2^190), then its leading 128 bits.
        const Uint128 low = static_cast<std::uint64_t>(d) * Uint128{pow5};
        const Uint128 high = static_cast<std::uint64_t>(d >> 64) * Uint128{pow5} + (low >> 64);
        const auto w0 = static_cast<std::uint64_t>(low);
        const auto w1 = static_cast<std::uint64_t>(high);
        const auto w2 = static_cast<std::uint64_t>(high >> 64);
        if (w2 == 0) {
            const Uint128 q = (Uint128{w1} << 64) | w0;
            RoundToExtended(q, false, exponent10, negative, result);
        } else {
            const int shift = 64 - __builtin_clzll(w2);  // drop this many low bits
            const Uint128 q = (Uint128{w2} << (128 - shift)) | (((Uint128{w1} << 64) | w0) >> shift);
            const bool sticky = (w0 & (kAllOnes >> (64 - shift))) != 0;
            RoundToExtended(q, sticky, exponent10 + shift, negative, result);
        }
        return result;
    }

    // d * 2^s / 5^f with s chosen so that the quotient has 65 or 66 bits
    // (enough for 64 bits, the rounding bit and, from the remainder, the
    // sticky bit). The numerator then fits 128 bits. For a long d, s is
    // negative: floor(floor(d / 2^-s) / 5^f) is still the quotient, and the
    // bits shifted out join the sticky bit.
    const int f = -exponent10;
    const int s = 65 + (64 - __builtin_clzll(pow5)) - BitLength128(d);
    Uint128 numerator;
    bool sticky = false;
    if (s >= 0) {
        numerator = d << s;
    } else {
        numerator = d >> -s;
        sticky = (d & ((Uint128{1} << -s) - 1)) != 0;
    }
    const Uint128 quotient = numerator / pow5;
    sticky = sticky || quotient * pow5 != numerator;
    RoundToExtended(quotient, sticky, -s - f, negative, result);
    return result;
}

bool DecimalToExtended(const DigitRuns& runs, std::int64_t count, std::int64_t exponent10,
                       bool negative, long double& result) {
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
        const Uint128 q = n.Bits(length - take, take, lower);
        return RoundToExtended(q, sticky || lower, exponent10 + (length - take), negative,
                               result);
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
    const Uint128 q = DivideSmallQuotient(n, den);
    return RoundToExtended(q, sticky || !n.IsZero(), -shift - f, negative, result);
}

void LeadingDigits16(long double x, std::uint64_t& digits, int& k) {
    const ExtendedBits bits = Unpack(x);
    const std::uint64_t m = bits.significand;
    const std::int64_t e2 =
        (bits.biasedExponent == 0 ? kMinNormalExponent : bits.biasedExponent - kExponentBias) - 63;
    const std::int64_t leading = (63 - __builtin_clzll(m)) + e2;  // 2^leading <= |x|

    // k is floor(leading * log10 2) + 1 or one more.
    constexpr long double kLog10Of2 = 0.301029995663981195213738894724493027L;
    long double estimate = static_cast<long double>(leading) * kLog10Of2;
    std::int64_t k0 = static_cast<std::int64_t>(estimate);
    if (static_cast<long double>(k0) > estimate) --k0;  // floor for negatives
    k0 += 1;

    // digits = floor(|x| * 10^(16 - k0)), in [10^15, 10^17).
    const std::int64_t p = 16 - k0;
    BigUint num(m);
    BigUint den(1);
    if (e2 >= 0) num.ShiftLeft(e2); else den.ShiftLeft(-e2);
    if (p >= 0) {
        num.MulPow5(p);
        num.ShiftLeft(p);
    } else {
        den.MulPow5(-p);
        den.ShiftLeft(-p);
    }
    std::uint64_t d = DivideSmall64(num, den);
    k = static_cast<int>(k0);
    if (d >= 10000000000000000ull) {
        d /= 10;
        ++k;
    }
    digits = d;
}

}  // namespace calculation::detail
