#include "short_path.h"

#include "calculation/wide_uint.h"
#include "digits.h"
#include "exact_decimal.h"
#include "extended_rounding.h"
#include "grammar.h"

namespace calculation::detail {

namespace {

struct Pow10Table {
    Extended v[kMaxExactPow10 + 1];
    constexpr Pow10Table() : v() {
        std::uint64_t pow5 = 1;
        for (int k = 0; k <= kMaxExactPow10; ++k) {
            const Extended five = Extended::FromUint64(pow5);  // 5^k, exact
            v[k] = Extended::FromBits(static_cast<std::uint16_t>(five.SignAndExponent() + k),
                                      five.Significand());  // times 2^k
            pow5 *= 5;
        }
    }
};
constexpr Pow10Table kPow10;

// TryShortPath, inline here so that TryShortText keeps the usual box text
// (a whole number, no rounding) within one function.
[[gnu::always_inline]] inline Extended ShortValue(std::uint64_t d, std::int64_t e) {
    if (e >= 0 && e < 20) {
        // Whole numbers first, as the boxes mostly hold: the exact product in
        // 128 bits, rounded once (no rounding needed when it fits 64 bits).
        const U128 product = MultiplyWide(d, kPow10U[e]);
        return product.high == 0 ? Extended::FromUint64(product.low)
                                 : RoundToExtended(product, false, 0, false);
    }
    if (e > kMaxExactPow10) {
        // Move excess powers of ten into d while it stays below 10^19.
        const std::int64_t excess = e - kMaxExactPow10;
        if (excess >= 19 || d >= kPow10U[19 - excess]) return kNotShort;
        d *= kPow10U[excess];
        e = kMaxExactPow10;
    }
    if (e < -kMaxExactPow10) return kNotShort;
    if (e < 0) return Extended::FromUint64(d) / kPow10.v[-e];
    return Extended::FromUint64(d) * kPow10.v[e];  // 20 <= e <= 27
}

}  // namespace

Extended TryShortPath(std::uint64_t d, std::int64_t e) { return ShortValue(d, e); }

Extended TryShortText(std::string_view text, std::string_view separator) {
    return ScanParts(text, separator, kNotShort,
                     [](bool negative, const Mantissa& m, std::string_view,
                        std::string_view fraction, std::int64_t exponent) {
                         const std::int64_t e =
                             exponent - static_cast<std::int64_t>(fraction.size());
                         if (m.tailCount == 0) {  // at most 19 significant digits, all in head
                             if (m.head == 0) return negative ? -Extended() : Extended();
                             const Extended x = ShortValue(m.head, e);
                             return negative ? -x : x;  // kNotShort either way
                         }
                         if (m.uncollected != 0 || e < -kMaxExactPow10 || e > kMaxExactPow10)
                             return kNotShort;
                         const U128 d = MultiplyWide(m.head, kPow10U[m.tailCount]) + m.tail;
                         return WideDecimalToExtended(d, static_cast<int>(e), negative);
                     });
}

}  // namespace calculation::detail
