#include "calculation/short_path.h"

#include <algorithm>
#include <cstring>

#include "calculation/digits.h"
#include "calculation/exact_decimal.h"
#include "calculation/extended_rounding.h"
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
// non-digit comes; returns where it stopped.
__attribute__((always_inline)) inline const char* CollectDigits(const char* p, const char* end,
                                                                std::uint64_t& value, int& count) {
    const char* const stop = p + std::min<std::ptrdiff_t>(end - p, 19 - count);
    const char* const start = p;
    std::uint64_t eight;
    while (stop - p >= 8 && EightDigits(p, eight)) {
        value = value * 100000000ull + eight;
        p += 8;
    }
    for (; p != stop && IsDigit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    count += static_cast<int>(p - start);
    return p;
}

// A run of digits into m; nullptr when the mantissa would pass 38 digits.
__attribute__((always_inline)) inline const char* TakeShortDigits(const char* p, const char* end,
                                                                  ShortMantissa& m) {
    p = CollectDigits(p, end, m.head, m.headCount);
    if (m.headCount == 19) p = CollectDigits(p, end, m.tail, m.tailCount);
    if (p != end && IsDigit(*p)) return nullptr;
    return p;
}

}  // namespace

bool TryShortPath(std::uint64_t d, std::int64_t e, Extended& result) {
    if (e > kMaxExactPow10) {
        // Move excess powers of ten into d while it stays below 10^19.
        const std::int64_t excess = e - kMaxExactPow10;
        if (excess >= 19 || d >= kPow10U[19 - excess]) return false;
        d *= kPow10U[excess];
        e = kMaxExactPow10;
    }
    if (e < -kMaxExactPow10) return false;
    if (e < 0) {
        result = Extended::FromUint64(d) / kPow10.v[-e];
    } else if (e < 20) {
        // The exact product in 128 bits, rounded once.
        result = RoundToExtended(MultiplyWide(d, kPow10U[e]), false, 0, false);
    } else {
        result = Extended::FromUint64(d) * kPow10.v[e];
    }
    return true;
}

bool TryShortText(std::string_view text, std::string_view separator, Extended& result) {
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
    if (p == nullptr) return false;
    std::int64_t fractionDigits = 0;
    const bool atSeparator =
        separator.size() == 1
            ? p != end && *p == separator[0]
            : !separator.empty() && static_cast<std::size_t>(end - p) >= separator.size() &&
                  std::memcmp(p, separator.data(), separator.size()) == 0;
    if (atSeparator) {
        const char* const fractionStart = p + separator.size();
        p = TakeShortDigits(fractionStart, end, m);
        if (p == nullptr) return false;
        fractionDigits = p - fractionStart;
    }
    if (m.headCount == 0) return false;  // a lone separator, or nothing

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
        for (int k = 0; k < 3 && p != end && IsDigit(*p); ++k, ++p)
            exponent = exponent * 10 + (*p - '0');
        if (p != end && IsDigit(*p)) return false;
        if (negativeExponent) exponent = -exponent;
    }
    while (p != end && *p == ' ') ++p;
    if (p != end) return false;

    const std::int64_t e = exponent - fractionDigits;
    if (m.tailCount == 0) {
        if (m.head == 0) {
            result = negative ? -Extended() : Extended();
            return true;
        }
        Extended x;
        if (!TryShortPath(m.head, e, x)) return false;
        result = negative ? -x : x;
        return true;
    }
    const U128 d = MultiplyWide(m.head, kPow10U[m.tailCount]) + m.tail;
    if (d.IsZero() || e < -kMaxExactPow10 || e > kMaxExactPow10) return false;
    result = WideDecimalToExtended(d, static_cast<int>(e), negative);
    return true;
}

}  // namespace calculation::detail
