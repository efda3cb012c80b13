#pragma once
// Extended values written as their 20 hex digits (sign and biased exponent,
// then the 64-bit significand), so that a failing comparison shows the bits.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace testing_support {

inline std::string ExtendedHex(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    char text[21];
    std::snprintf(text, sizeof text, "%04X%016llX", unsigned{signExponent},
                  static_cast<unsigned long long>(significand));
    return text;
}

inline long double ExtendedFromHex(const std::string& hex) {
    const auto signExponent = static_cast<std::uint16_t>(std::stoul(hex.substr(0, 4), nullptr, 16));
    const std::uint64_t significand = std::stoull(hex.substr(4, 16), nullptr, 16);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

}  // namespace testing_support
