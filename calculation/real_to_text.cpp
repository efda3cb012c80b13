// RealToText and its integer twin WholeToText: 15 significant digits, half
// up on the exact value, in the general format.

#include <algorithm>
#include <cstring>
#include <string>

#include "big_uint.h"
#include "digits.h"
#include "extended_rounding.h"
#include "calculation/number_text.h"
#include "separator_bytes.h"
#include "whole_text.h"

namespace calculation {

namespace {

using detail::kPow10U;

// The first 16 significant decimal digits of |x| (truncated, not rounded) and
// the decimal exponent k with 10^(k-1) <= |x| < 10^k. x is finite and nonzero.
void LeadingDigits16(const Extended& x, std::uint64_t& digits, int& k) {
    const std::uint64_t m = x.Significand();
    const std::int64_t e2 =
        (x.BiasedExponent() == 0 ? detail::kMinNormalExponent
                                 : x.BiasedExponent() - Extended::kExponentBias) -
        63;
    const std::int64_t leading = (detail::BitLength(m) - 1) + e2;  // 2^leading <= |x|

    // floor(leading * log10 2) + 1 is k or k - 1: log10 2 in 32-bit fixed
    // point (1292913986 / 2^32, just below it) is exact enough for every
    // |leading| below 16,500, and a wrong guess is corrected below anyway.
    std::int64_t k0 = ((leading * 1292913986) >> 32) + 1;

    for (;;) {
        // digits = floor(|x| * 10^(16 - k0)), in [10^15, 10^17) when k0 is right.
        const std::int64_t p = 16 - k0;
        detail::BigUint num(m);
        detail::BigUint den(1);
        if (e2 >= 0)
            num.ShiftLeft(e2);
        else
            den.ShiftLeft(-e2);
        if (p >= 0) {
            num.MulPow5(p);
            num.ShiftLeft(p);
        } else {
            den.MulPow5(-p);
            den.ShiftLeft(-p);
        }
        std::uint64_t d = detail::DivideSmall64(num, den);
        if (d < kPow10U[15]) {  // k0 was one too large
            --k0;
            continue;
        }
        k = static_cast<int>(k0);
        if (d >= kPow10U[16]) {
            d /= 10;
            ++k;
        }
        digits = d;
        return;
    }
}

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
void RoundTo15(const Extended& x, std::uint64_t& digits, int& k) {
    const int e2 = x.BiasedExponent() - Extended::kExponentBias - 63;
    const std::uint64_t m = x.Significand();
    if (x.BiasedExponent() != 0 && e2 >= -63 && e2 <= 0 &&
        (e2 == 0 || (m & ((1ull << -e2) - 1)) == 0)) {
        // An integer below 2^64.
        WholeTo15(e2 == 0 ? m : m >> -e2, digits, k);
        return;
    }
    std::uint64_t d16;
    LeadingDigits16(x, d16, k);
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
    const std::string_view separator = detail::separatorBytes.View();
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

// "00" to "99".
constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

std::string detail::WholeToText(std::int64_t h) {
    const bool negative = h < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(h) : static_cast<std::uint64_t>(h);
    if (magnitude < kPow10U[15]) {
        // Fewer than 16 digits: written whole, two at a time from the end.
        char out[16];
        char* o = out + sizeof out;
        std::uint64_t u = magnitude;
        while (u >= 100) {
            const std::uint64_t pair = u % 100;
            u /= 100;
            o -= 2;
            std::memcpy(o, kTwoDigits + 2 * pair, 2);
        }
        if (u >= 10) {
            o -= 2;
            std::memcpy(o, kTwoDigits + 2 * u, 2);
        } else {
            *--o = static_cast<char>('0' + u);
        }
        if (negative) *--o = '-';
        return std::string(o, static_cast<std::size_t>(out + sizeof out - o));
    }
    std::uint64_t digits;
    int k;
    WholeTo15(magnitude, digits, k);
    return FormatRounded(negative, digits, k);
}

std::string RealToText(Extended x) {
    if (!x.IsFinite()) {
        if ((x.Significand() << 1) != 0) return "NAN";
        return x.IsNegative() ? "-INF" : "INF";
    }
    if (x.Significand() == 0) return "0";

    std::uint64_t digits;
    int k;
    RoundTo15(x, digits, k);
    return FormatRounded(x.IsNegative(), digits, k);
}

}  // namespace calculation
