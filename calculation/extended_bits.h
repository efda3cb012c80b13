#pragma once
// The fields of an x87 extended value, read and written without arithmetic so
// that neither depends on the rounding mode.

#include <cstdint>
#include <cstring>

namespace calculation::detail {

struct ExtendedBits {
    std::uint64_t significand = 0;  // explicit integer bit at bit 63
    std::uint16_t biasedExponent = 0;
    bool negative = false;
};

constexpr int kExponentBias = 16383;
constexpr int kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs

inline ExtendedBits Unpack(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    ExtendedBits b;
    std::memcpy(&b.significand, bytes, 8);
    std::uint16_t se = 0;
    std::memcpy(&se, bytes + 8, 2);
    b.negative = (se & 0x8000u) != 0;
    b.biasedExponent = static_cast<std::uint16_t>(se & 0x7FFFu);
    return b;
}

inline long double Pack(const ExtendedBits& b) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &b.significand, 8);
    const std::uint16_t se =
        static_cast<std::uint16_t>(b.biasedExponent | (b.negative ? 0x8000u : 0u));
    std::memcpy(bytes + 8, &se, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

}  // namespace calculation::detail
