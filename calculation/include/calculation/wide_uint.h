#pragma once
// Unsigned 128-bit integers for the extended arithmetic and the conversions,
// in portable C++: two 64-bit words. The two operations that need more than
// 64-bit arithmetic (64 x 64 -> 128 multiplication and 128 / 64 division) use
// the compiler's 128-bit type or the processor's instruction where there is
// one, and a portable version everywhere else (32-bit targets have neither).
// The portable versions are always compiled, so the tests can check them on
// any host.

#include <bit>
#include <cstdint>

namespace calculation::detail {

struct U128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    constexpr U128() = default;
    constexpr U128(std::uint64_t value)
        : low(value) {}  // NOLINT: widening, like the built-in types
    constexpr U128(std::uint64_t highWord, std::uint64_t lowWord) : high(highWord), low(lowWord) {}

    constexpr bool IsZero() const { return (high | low) == 0; }
    friend constexpr bool operator==(const U128&, const U128&) = default;
    friend constexpr bool operator<(const U128& a, const U128& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }

    friend constexpr U128 operator+(const U128& a, const U128& b) {
        const std::uint64_t sum = a.low + b.low;
        return {a.high + b.high + (sum < a.low ? 1u : 0u), sum};
    }
    friend constexpr U128 operator-(const U128& a, const U128& b) {
        return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
    }
    friend constexpr U128 operator&(const U128& a, const U128& b) {
        return {a.high & b.high, a.low & b.low};
    }
    friend constexpr U128 operator|(const U128& a, const U128& b) {
        return {a.high | b.high, a.low | b.low};
    }
    // Shifts by 0 .. 127 bits.
    friend constexpr U128 operator<<(const U128& a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {a.low << (n - 64), 0};
        return {(a.high << n) | (a.low >> (64 - n)), a.low << n};
    }
    friend constexpr U128 operator>>(const U128& a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {0, a.high >> (n - 64)};
        return {a.high >> n, (a.low >> n) | (a.high << (64 - n))};
    }
};

// Bits needed to write v: 0 for 0.
constexpr int BitLength(std::uint64_t v) { return 64 - std::countl_zero(v); }
constexpr int BitLength(const U128& v) {
    return v.high != 0 ? 128 - std::countl_zero(v.high) : BitLength(v.low);
}

// The low `n` bits of v are not all zero (0 <= n <= 128).
constexpr bool AnyLowBits(const U128& v, int n) {
    if (n >= 128) return !v.IsZero();
    if (n >= 64) return v.low != 0 || (n > 64 && (v.high << (128 - n)) != 0);
    return n > 0 && (v.low << (64 - n)) != 0;
}

// a * b in full, from 32-bit halves.
constexpr U128 MultiplyWidePortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    // The middle column: at most 3 * (2^32 - 1), no overflow.
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

constexpr U128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Native;
    const Native p = static_cast<Native>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return MultiplyWidePortable(a, b);
#endif
}

// (high * 2^64 + low) / divisor for high < divisor (so the quotient fits 64
// bits), with the remainder: schoolbook division in 32-bit digits on the
// normalised divisor (Knuth's algorithm D for two quotient digits).
constexpr std::uint64_t DivideWidePortable(std::uint64_t high, std::uint64_t low,
                                           std::uint64_t divisor, std::uint64_t& remainder) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const int shift = std::countl_zero(divisor);
    const std::uint64_t v = divisor << shift;
    const std::uint64_t vHigh = v >> 32, vLow = v & 0xFFFFFFFFu;
    const std::uint64_t uHigh = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    const std::uint64_t uLow = low << shift;
    const std::uint64_t u1 = uLow >> 32, u0 = uLow & 0xFFFFFFFFu;

    // One 32-bit quotient digit of (top * 2^32 + next) / v, top < v.
    auto digit = [&](std::uint64_t top, std::uint64_t next, std::uint64_t& rest) {
        std::uint64_t q = top / vHigh;
        std::uint64_t r = top - q * vHigh;
        while (q >= kBase || q * vLow > ((r << 32) | next)) {
            --q;
            r += vHigh;
            if (r >= kBase) break;
        }
        rest = ((top << 32) | next) - q * v;  // below v, computed modulo 2^64
        return q;
    };
    std::uint64_t r1 = 0, r0 = 0;
    const std::uint64_t q1 = digit(uHigh, u1, r1);
    const std::uint64_t q0 = digit(r1, u0, r0);
    remainder = r0 >> shift;
    return (q1 << 32) | q0;
}

inline std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                std::uint64_t& remainder) {
#if defined(__x86_64__) && defined(__GNUC__)
    // One divq: the library's 128-bit division would not know high < divisor.
    std::uint64_t quotient, rest;
    __asm__("divq %[d]" : "=a"(quotient), "=d"(rest) : [d] "r"(divisor), "a"(low), "d"(high));
    remainder = rest;
    return quotient;
#elif defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Native;
    const Native n = (static_cast<Native>(high) << 64) | low;
    remainder = static_cast<std::uint64_t>(n % divisor);
    return static_cast<std::uint64_t>(n / divisor);
#else
    return DivideWidePortable(high, low, divisor, remainder);
#endif
}

// n / divisor for any n (divisor != 0), with the remainder.
inline U128 Divide(const U128& n, std::uint64_t divisor, std::uint64_t& remainder) {
    const std::uint64_t high = n.high / divisor;
    const std::uint64_t low = DivideWide(n.high % divisor, n.low, divisor, remainder);
    return {high, low};
}

}  // namespace calculation::detail
