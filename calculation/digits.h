#pragma once
// Decimal digits: the test, eight at a time, and the powers of ten that fit
// 64 bits. Shared by the scanner and the short path.

#include <bit>
#include <cstdint>
#include <cstring>

namespace calculation::detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The eight bytes at p as a little-endian word, whatever the host's byte
// order: one load, plus a byte swap on big-endian hosts (GCC 12 does not
// merge a loop of byte loads into one load).
inline std::uint64_t LoadLittleEndian64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) swapped = (swapped << 8) | ((v >> (8 * i)) & 0xFF);
        v = swapped;
    }
    return v;
}

// Eight ASCII digits at p, as their value, or false if any byte is not a
// digit: the usual SWAR test and conversion on the little-endian word (the
// first digit in the lowest byte).
inline bool EightDigits(const char* p, std::uint64_t& value) {
    const std::uint64_t v = LoadLittleEndian64(p);
    const std::uint64_t low = v - 0x3030303030303030ull;   // borrows below '0'
    const std::uint64_t high = v + 0x4646464646464646ull;  // carries above '9' (0x39 + 0x46 = 0x7F)
    if (((low | high) & 0x8080808080808080ull) != 0) return false;
    std::uint64_t d = low;
    d = d * 10 + (d >> 8);  // pairs of digits in every other byte
    // Pairs 0 and 2 times 100 and 10^6, pairs 1 and 3 times 1 and 10^4, summed in the high word.
    d = (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    value = d;
    return true;
}

// 10^0 .. 10^19, all below 2^64.
constexpr std::uint64_t kPow10U[20] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull,
                                       1000000000000000000ull,
                                       10000000000000000000ull};

}  // namespace calculation::detail
