#pragma once
// Extended values written as their 20 hex digits (sign and biased exponent,
// then the 64-bit significand), so that a failing comparison shows the bits.
// Portable: built from the bit image, never from a long double's memory.

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "calculation/extended.h"

namespace testing_support {

inline std::string ExtendedHex(const calculation::Extended& x) {
    char text[21];
    std::snprintf(text, sizeof text, "%04X%016llX", unsigned{x.SignAndExponent()},
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

inline calculation::Extended ExtendedFromHex(const std::string& hex) {
    const auto signExponent = static_cast<std::uint16_t>(std::stoul(hex.substr(0, 4), nullptr, 16));
    const std::uint64_t significand = std::stoull(hex.substr(4, 16), nullptr, 16);
    return calculation::Extended::FromBits(signExponent, significand);
}

// The core's operator that the tables and the vectors file name by its sign
// ('*', '/', '+', '-').
inline calculation::Extended ApplyOperator(char op, const calculation::Extended& a,
                                           const calculation::Extended& b) {
    switch (op) {
    case '*':
        return a * b;
    case '/':
        return a / b;
    case '+':
        return a + b;
    default:
        return a - b;
    }
}

#if defined(TYREHEIGHT_X87_LONG_DOUBLE)
// For the host tests, which compare with the x87 unit.
inline std::string ExtendedHex(long double x) {
    return ExtendedHex(calculation::Extended::FromLongDouble(x));
}
#endif

}  // namespace testing_support

namespace calculation {
// GoogleTest prints values in failure messages through this.
inline void PrintTo(const Extended& x, std::ostream* os) { *os << testing_support::ExtendedHex(x); }
}  // namespace calculation
