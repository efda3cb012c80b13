#include "calculation/number_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "calculation/errors.h"
#include "calculation/exact_decimal.h"
#include "calculation/extended_bits.h"
#include "calculation/whole_text.h"

namespace calculation {

namespace {

std::string& SeparatorStorage() {
    static std::string separator = ".";
    return separator;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Eight ASCII digits at p, as their value, or false if any byte is not a
// digit (the usual SWAR test and conversion on a little-endian word).
bool EightDigits(const char* p, std::uint64_t& value) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    const std::uint64_t low = v - 0x3030303030303030ull;   // borrows below '0'
    const std::uint64_t high = v + 0x4646464646464646ull;  // carries above '9'
    if (((low | high) & 0x8080808080808080ull) != 0) return false;
    std::uint64_t d = low;
    d = d * 10 + (d >> 8);  // pairs of digits
    d = (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
    value = d;
    return true;
}

constexpr std::uint64_t kPow10U[20] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
    100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
    10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull,
    100000000000000000ull, 1000000000000000000ull, 10000000000000000000ull};

// 10^0 .. 10^27: 5^27 < 2^64, so each is exact in the 64-bit significand.
constexpr int kMaxExactPow10 = 27;
struct Pow10Table {
    long double v[kMaxExactPow10 + 1];
    constexpr Pow10Table() : v() {
        v[0] = 1.0L;
        for (int i = 1; i <= kMaxExactPow10; ++i) v[i] = v[i - 1] * 10.0L;
    }
};
constexpr Pow10Table kPow10L;

// What one pass over the text found.
struct ScannedNumber {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::uint64_t head = 0;            // first (up to) 19 significant digits
    std::int64_t headCount = 0;        // digits in head
    std::uint64_t tail = 0;            // the (up to) 19 after them
    std::int64_t tailCount = 0;        // digits in tail
    std::int64_t significant = 0;      // digits from the first nonzero one
    std::int64_t lastNonzero = 0;      // position of the last nonzero among them (1-based)
    std::int64_t exponent10 = 0;       // value = digits * 10^exponent10
};

// The scanning rules; false when the text breaks them.
bool Scan(std::string_view text, std::string_view separator, ScannedNumber& out) {
    const std::size_t end = text.size();
    std::size_t i = 0;
    while (i < end && text[i] == ' ') ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        ++i;
    }

    // Significant digits go to head, then tail, then are only counted; the
    // position of the last nonzero one is found afterwards, from the end.
    // Locals, not members of `out`: stores through it could alias the text.
    std::uint64_t head = 0, tail = 0;
    std::int64_t headCount = 0, tailCount = 0, uncollected = 0;
    auto takeDigits = [&](std::size_t j) __attribute__((always_inline)) {
        if (headCount == 0) {
            while (j < end && text[j] == '0') ++j;  // leading zeros
        }
        // At most 19 digits each, with one bound check per digit.
        auto collect = [&](std::uint64_t& value, std::int64_t& count) __attribute__((always_inline)) {
            const std::size_t start = j;
            const std::size_t stop = std::min(end, j + static_cast<std::size_t>(19 - count));
            std::uint64_t eight;
            while (stop - j >= 8 && EightDigits(text.data() + j, eight)) {
                value = value * 100000000ull + eight;
                j += 8;
            }
            for (; j < stop && IsDigit(text[j]); ++j) value = value * 10 + static_cast<std::uint64_t>(text[j] - '0');
            count += static_cast<std::int64_t>(j - start);
        };
        collect(head, headCount);
        collect(tail, tailCount);
        const std::size_t restStart = j;
        std::uint64_t ignored;
        while (end - j >= 8 && EightDigits(text.data() + j, ignored)) j += 8;
        while (j < end && IsDigit(text[j])) ++j;
        uncollected += static_cast<std::int64_t>(j - restStart);
        return j;
    };

    const std::size_t integerStart = i;
    i = takeDigits(i);
    out.integerDigits = text.substr(integerStart, i - integerStart);
    bool tookSomething = i > integerStart;

    const bool atSeparator = separator.size() == 1
                                 ? i < end && text[i] == separator[0]
                                 : !separator.empty() && text.substr(i, separator.size()) == separator;
    if (atSeparator) {
        i += separator.size();
        tookSomething = true;
        const std::size_t fractionStart = i;
        i = takeDigits(i);
        out.fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    if (!tookSomething) return false;

    std::int64_t exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // Digits are taken only while the exponent so far is below 500.
        while (i < end && IsDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }

    while (i < end && text[i] == ' ') ++i;
    if (i != end) return false;

    out.exponent10 = exponent - static_cast<std::int64_t>(out.fractionDigits.size());
    out.head = head;
    out.headCount = headCount;
    out.tail = tail;
    out.tailCount = tailCount;
    out.significant = headCount + tailCount + uncollected;
    if (out.significant != 0) {
        // Trailing zeros, from the end of the fraction back into the integer
        // digits; a nonzero digit exists, so this stops among the significant ones.
        std::int64_t trailingZeros = 0;
        for (std::string_view run : {out.fractionDigits, out.integerDigits}) {
            std::size_t k = run.size();
            while (k > 0 && run[k - 1] == '0') --k;
            trailingZeros += static_cast<std::int64_t>(run.size() - k);
            if (k > 0) break;
        }
        out.lastNonzero = out.significant - trailingZeros;
    }
    return true;
}

[[noreturn]] void ThrowNotANumber(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

// Fast exact path: d < 10^19 and 10^|e| exact, so one rounded multiplication
// or division gives the correctly rounded quotient (the x87 unit runs at
// 64-bit precision, round to nearest).
bool TryShortPath(std::uint64_t d, std::int64_t e, long double& result) {
    if (e > kMaxExactPow10) {
        // Move excess powers of ten into d while it stays below 10^19.
        const std::int64_t excess = e - kMaxExactPow10;
        if (excess >= 19 || d >= kPow10U[19 - excess]) return false;
        d *= kPow10U[excess];
        e = kMaxExactPow10;
    }
    if (e < -kMaxExactPow10) return false;
    const auto x = static_cast<long double>(d);
    result = e >= 0 ? x * kPow10L.v[e] : x / kPow10L.v[-e];
    return true;
}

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

// Fast exact path for the texts the boxes usually hold: at most 38 mantissa
// digits and at most three exponent digits, in one pass with the checks in
// the same order as Scan. It decides only texts it accepts and whose value
// TryShortPath or WideDecimalToExtended gives exactly; for anything else
// (rejected texts too) it returns false and the general path starts over.
bool TryShortText(std::string_view text, std::string_view separator, long double& result) {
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
        // below 500); a fourth is left to Scan.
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
            result = negative ? -0.0L : 0.0L;
            return true;
        }
        long double x;
        if (!TryShortPath(m.head, e, x)) return false;
        result = negative ? -x : x;
        return true;
    }
    const detail::Uint128 d = detail::Uint128{m.head} * kPow10U[m.tailCount] + m.tail;
    if (d == 0 || e < -kMaxExactPow10 || e > kMaxExactPow10) return false;
    result = detail::WideDecimalToExtended(d, static_cast<int>(e), negative);
    return true;
}

}  // namespace

long double TextToReal(const std::string& text) {
    long double x;
    if (TryShortText(text, SeparatorStorage(), x)) return x;

    // The general path: any length, any exponent.
    ScannedNumber n;
    if (!Scan(text, SeparatorStorage(), n)) ThrowNotANumber(text);

    if (n.lastNonzero == 0) return n.negative ? -0.0L : 0.0L;

    // Drop trailing zeros: value = (first `count` significant digits) * 10^e.
    const std::int64_t count = n.lastNonzero;
    const std::int64_t e = n.exponent10 + (n.significant - count);
    const std::int64_t magnitude = count + e;  // 10^(magnitude-1) <= value < 10^magnitude

    if (magnitude > 4933) ThrowNotANumber(text);  // >= 10^4933 > LDBL_MAX
    if (magnitude <= -4951) return n.negative ? -0.0L : 0.0L;  // < 2^-16446

    if (count <= 19) {
        // Zeros collected after the last nonzero digit come off (rarely: the
        // division is worth avoiding).
        const std::uint64_t d =
            n.headCount == count ? n.head : n.head / kPow10U[n.headCount - count];
        if (TryShortPath(d, e, x)) return n.negative ? -x : x;
    }

    // Up to 38 digits and a moderate exponent: exact in fixed-width integers.
    if (count <= 38) {
        // All collected digits (zeros after the last nonzero included).
        const std::int64_t collected = n.headCount + n.tailCount;
        const std::int64_t eCollected = n.exponent10 + (n.significant - collected);
        if (eCollected >= -kMaxExactPow10 && eCollected <= kMaxExactPow10) {
            const detail::Uint128 d =
                detail::Uint128{n.head} * kPow10U[n.tailCount] + n.tail;
            return detail::WideDecimalToExtended(d, static_cast<int>(eCollected), n.negative);
        }
    }

    // Exact fallback for long digit strings and large exponents.
    if (!detail::DecimalToExtended({n.integerDigits, n.fractionDigits}, count, e, n.negative, x))
        ThrowNotANumber(text);
    return x;
}

std::int64_t RoundHalfEven(long double x) {
    const detail::ExtendedBits b = detail::Unpack(x);
    if (b.biasedExponent == detail::kMaxBiasedExponent) throw EInvalidOp();
    if ((b.significand >> 63) == 0) return 0;  // zero or subnormal: |x| < 0.5
    const int exponent = b.biasedExponent - detail::kExponentBias;  // 2^exponent <= |x|
    if (exponent < -1) return 0;  // |x| < 0.5

    std::uint64_t magnitude;
    if (exponent >= 63) {
        if (exponent > 63 || b.significand != (1ull << 63) || !b.negative) throw EInvalidOp();
        magnitude = 1ull << 63;  // exactly -2^63
    } else {
        // The significand holds |x| * 2^(63 - exponent); shift out the fraction.
        const int shift = 63 - exponent;  // 1 .. 64
        const std::uint64_t integer = shift == 64 ? 0 : b.significand >> shift;
        const std::uint64_t fraction =
            shift == 64 ? b.significand : b.significand & ((1ull << shift) - 1);
        const std::uint64_t half = 1ull << (shift - 1);
        magnitude = integer;
        if (fraction > half || (fraction == half && (integer & 1) != 0)) ++magnitude;
        if (magnitude > (1ull << 63) || (magnitude == (1ull << 63) && !b.negative))
            throw EInvalidOp();
    }
    return b.negative ? static_cast<std::int64_t>(0 - magnitude)
                      : static_cast<std::int64_t>(magnitude);
}

namespace {

// A sixteen-digit prefix d16 (truncated) rounded to 15 digits, half up; k
// as for the value, moved up when the rounding carries into a new digit.
void RoundSixteenth(std::uint64_t d16, std::uint64_t& digits, int& k) {
    digits = d16 / 10 + (d16 % 10 >= 5 ? 1 : 0);
    if (digits == kPow10U[15]) {
        digits = kPow10U[14];
        ++k;
    }
}

// RoundTo15 for a nonzero integer u: straight from its digits.
void WholeTo15(std::uint64_t u, std::uint64_t& digits, int& k) {
    k = 1;
    while (k < 20 && u >= kPow10U[k]) ++k;
    if (k <= 15) {
        digits = u;
        return;
    }
    RoundSixteenth(u / kPow10U[k - 16], digits, k);
}

// 15 significant digits, half up on the exact value, of a finite nonzero x,
// and k with 10^(k-1) <= rounded |x| < 10^k. An integer of at most 15 digits
// comes back whole; otherwise `digits` has exactly 15 digits.
void RoundTo15(long double x, const detail::ExtendedBits& b, std::uint64_t& digits, int& k) {
    const int e2 = b.biasedExponent - detail::kExponentBias - 63;
    if (b.biasedExponent != 0 && e2 >= -63 && e2 <= 0 &&
        (e2 == 0 || (b.significand & ((1ull << -e2) - 1)) == 0)) {
        // An integer below 2^64.
        WholeTo15(e2 == 0 ? b.significand : b.significand >> -e2, digits, k);
        return;
    }
    std::uint64_t d16;
    detail::LeadingDigits16(x, d16, k);
    RoundSixteenth(d16, digits, k);
}

// The text of a finite nonzero value from RoundTo15's digits and k.
std::string FormatRounded(bool negative, std::uint64_t digits, int k) {
    // The significant digits, trailing zeros dropped (at most 15).
    char sig[20];
    int count = 0;
    while (digits % 10 == 0) digits /= 10;
    for (std::uint64_t d = digits; d != 0; d /= 10) sig[count++] = static_cast<char>('0' + d % 10);
    std::reverse(sig, sig + count);

    // Written into a fixed buffer: at most sign, 15 digits, 4 zeros, a
    // separator of up to 4 bytes and "E-4951".
    const std::string& separator = SeparatorStorage();
    char out[48];
    char* o = out;
    auto put = [&o](const char* from, int n) {
        for (int i = 0; i < n; ++i) *o++ = from[i];
    };
    auto putSeparator = [&] { put(separator.data(), static_cast<int>(separator.size())); };
    if (negative) *o++ = '-';
    if (k >= 16 || k <= -5) {  // 1E15 and up, or below 1E-5
        *o++ = sig[0];
        if (count > 1) {
            putSeparator();
            put(sig + 1, count - 1);
        }
        *o++ = 'E';
        int power = k - 1;
        if (power < 0) {
            *o++ = '-';
            power = -power;
        }
        char exponent[8];
        int n = 0;
        do {
            exponent[n++] = static_cast<char>('0' + power % 10);
            power /= 10;
        } while (power != 0);
        while (n > 0) *o++ = exponent[--n];
    } else if (k >= 1) {
        if (count <= k) {
            put(sig, count);
            for (int i = count; i < k; ++i) *o++ = '0';
        } else {
            put(sig, k);
            putSeparator();
            put(sig + k, count - k);
        }
    } else {
        *o++ = '0';
        putSeparator();
        for (int i = k; i < 0; ++i) *o++ = '0';
        put(sig, count);
    }
    return std::string(out, static_cast<std::size_t>(o - out));
}

}  // namespace

std::string detail::WholeToText(std::int64_t h) {
    if (h == 0) return "0";
    const bool negative = h < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(h) : static_cast<std::uint64_t>(h);
    std::uint64_t digits;
    int k;
    WholeTo15(magnitude, digits, k);
    return FormatRounded(negative, digits, k);
}

std::string RealToText(long double x) {
    // Classified from the bits: cheaper than x87 comparisons.
    const detail::ExtendedBits bits = detail::Unpack(x);
    if (bits.biasedExponent == detail::kMaxBiasedExponent) {
        if ((bits.significand << 1) != 0) return "NAN";
        return bits.negative ? "-INF" : "INF";
    }
    if (bits.significand == 0) return "0";

    std::uint64_t digits;
    int k;
    RoundTo15(x, bits, digits, k);
    return FormatRounded(bits.negative, digits, k);
}

void SetDecimalSeparator(const std::string& separator) {
    // Keep the first UTF-8 character if it is well formed.
    std::size_t length = 0;
    if (!separator.empty()) {
        const auto lead = static_cast<unsigned char>(separator[0]);
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            minimum = 0x10000;
        }
        if (length > separator.size()) length = 0;
        for (std::size_t i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(separator[i]);
            if ((c & 0xC0u) != 0x80u) {
                length = 0;
                break;
            }
            code = (code << 6) | (c & 0x3Fu);
        }
        if (length > 1 && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            length = 0;
    }
    SeparatorStorage() = length == 0 ? std::string(".") : separator.substr(0, length);
}

const std::string& DecimalSeparator() { return SeparatorStorage(); }

}  // namespace calculation
