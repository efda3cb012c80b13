#include "short_path.h"

#include <algorithm>
#include <cstring>

#include "digits.h"
#include "exact_decimal.h"
#include "extended_rounding.h"
#include "calculation/wide_uint.h"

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

// Up to 38 mantissa digits, leading zeros included: the first 19 in head,
// the rest in tail.
struct ShortMantissa {
    std::uint64_t head = 0, tail = 0;
    int headCount = 0, tailCount = 0;
};

// Appends the digits from p on to value until count reaches 19 or a
// non-digit comes; returns where it stopped. Eight at a time only when eight
// may fit: box texts are mostly shorter.
__attribute__((always_inline)) inline const char* CollectDigits(const char* p, const char* end,
                                                                std::uint64_t& value, int& count) {
    const std::ptrdiff_t room = 19 - count;
    const char* const stop = end - p < room ? end : p + room;
    const char* const start = p;
    std::uint64_t eight;
    while (stop - p >= 8 && EightDigits(p, eight)) {
        value = value * 100000000ull + eight;
        p += 8;
    }
    for (; p != stop; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    count += static_cast<int>(p - start);
    return p;
}

// A run of digits into m; nullptr when the mantissa would pass 38 digits.
// Before head is full a run can only stop at a non-digit or the end.
__attribute__((always_inline)) inline const char* TakeShortDigits(const char* p, const char* end,
                                                                  ShortMantissa& m) {
    p = CollectDigits(p, end, m.head, m.headCount);
    if (m.headCount == 19) {
        p = CollectDigits(p, end, m.tail, m.tailCount);
        if (p != end && IsDigit(*p)) return nullptr;
    }
    return p;
}

}  // namespace

Extended TryShortPath(std::uint64_t d, std::int64_t e) {
    if (e > kMaxExactPow10) {
        // Move excess powers of ten into d while it stays below 10^19.
        const std::int64_t excess = e - kMaxExactPow10;
        if (excess >= 19 || d >= kPow10U[19 - excess]) return kNotShort;
        d *= kPow10U[excess];
        e = kMaxExactPow10;
    }
    if (e < -kMaxExactPow10) return kNotShort;
    if (e < 0) return Extended::FromUint64(d) / kPow10.v[-e];
    if (e < 20) {
        // The exact product in 128 bits, rounded once (no rounding needed
        // when it fits 64 bits, as whole numbers in the boxes do).
        const U128 product = MultiplyWide(d, kPow10U[e]);
        return product.high == 0 ? Extended::FromUint64(product.low)
                                 : RoundToExtended(product, false, 0, false);
    }
    return Extended::FromUint64(d) * kPow10.v[e];
}

Extended TryShortText(std::string_view text, std::string_view separator) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ') ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    ShortMantissa m;
    p = TakeShortDigits(p, end, m);
    if (p == nullptr) return kNotShort;
    std::int64_t fractionDigits = 0;
    const bool atSeparator =
        separator.size() == 1
            ? p != end && *p == separator[0]
            : !separator.empty() && static_cast<std::size_t>(end - p) >= separator.size() &&
                  std::memcmp(p, separator.data(), separator.size()) == 0;
    if (atSeparator) {
        const char* const fractionStart = p + separator.size();
        p = TakeShortDigits(fractionStart, end, m);
        if (p == nullptr) return kNotShort;
        fractionDigits = p - fractionStart;
    }
    if (m.headCount == 0) return kNotShort;  // a lone separator, or nothing

    std::int64_t exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        // Three digits are always all read (the value before the third is
        // below 500); a fourth is left to the general scan.
        for (int k = 0; k < 3 && p != end; ++k, ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9) break;
            exponent = exponent * 10 + digit;
        }
        if (p != end && IsDigit(*p)) return kNotShort;
        if (negativeExponent) exponent = -exponent;
    }
    while (p != end && *p == ' ') ++p;
    if (p != end) return kNotShort;

    const std::int64_t e = exponent - fractionDigits;
    if (m.tailCount == 0) {
        if (m.head == 0) return negative ? -Extended() : Extended();
        // Whole numbers, and decimals with an exponent that makes them whole,
        // as the boxes mostly hold: the exact product, no rounding needed.
        if (e >= 0 && e < 20) {
            const U128 product = MultiplyWide(m.head, kPow10U[e]);
            if (product.high == 0) {
                const Extended x = Extended::FromUint64(product.low);
                return negative ? -x : x;
            }
        }
        const Extended x = TryShortPath(m.head, e);
        return negative ? -x : x;  // kNotShort either way
    }
    const U128 d = MultiplyWide(m.head, kPow10U[m.tailCount]) + m.tail;
    if (d.IsZero() || e < -kMaxExactPow10 || e > kMaxExactPow10) return kNotShort;
    return WideDecimalToExtended(d, static_cast<int>(e), negative);
}

}  // namespace calculation::detail
