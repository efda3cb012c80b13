// The extended operations on the hard cases, the exact conversions from
// integers, and the 128-bit helpers' portable versions (which 32-bit targets
// use) against the identity that defines them.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "calculation/extended.h"
#include "calculation/wide_uint.h"
#include "extended_cases.h"
#include "extended_hex.h"

namespace {

using calculation::Extended;
using testing_support::ApplyOperator;
using testing_support::ExtendedFromHex;
using testing_support::ExtendedHex;

// Both operands are decoded from hex and the result is encoded back, so the comparison covers
// every bit: the sign of a zero and the payload of a NaN count, which a numeric == would miss.
TEST(Extended, OperationsGiveTheX87Results) {
    for (const auto& c : testing_support::kOperationCases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        EXPECT_EQ(ExtendedHex(ApplyOperator(c.op, ExtendedFromHex(c.a), ExtendedFromHex(c.b))),
                  c.result);
    }
}

TEST(Extended, BitImageRoundTrips) {
    // This is -25.6: 0xC003 is the sign bit 0x8000 plus the biased exponent 0x4003, hence 2^4, and
    // the significand stands for 1.6.
    const Extended x = Extended::FromBits(0xC003, 0xCCCCCCCCCCCCCCCDull);
    EXPECT_EQ(x.SignAndExponent(), 0xC003);
    EXPECT_EQ(x.Significand(), 0xCCCCCCCCCCCCCCCDull);
    EXPECT_TRUE(x.IsNegative());
    EXPECT_EQ(x.BiasedExponent(), 0x4003);
    EXPECT_EQ(ExtendedHex(-x), "4003CCCCCCCCCCCCCCCD");
    // Negation has to flip the sign bit even of zero; computing 0 - x would give +0 here.
    EXPECT_EQ(ExtendedHex(-Extended()), "80000000000000000000");
}

TEST(Extended, ExactFromIntegers) {
    struct Case {
        std::int64_t v;
        const char* hex;
    };
    // The leading one bit moves to bit 63 and the exponent is 3FFF plus its old position. 100 is
    // 1100100 in binary with its top bit at position 6, which gives 4005 and C8. The minimum is
    // the edge case: its magnitude 2^63 does not fit in int64_t.
    const Case cases[] = {
        {0, "00000000000000000000"},
        {1, "3FFF8000000000000000"},
        {-1, "BFFF8000000000000000"},
        {100, "4005C800000000000000"},
        {635, "40089EC0000000000000"},
        {-26, "C003D000000000000000"},
        {std::numeric_limits<std::int64_t>::max(), "403DFFFFFFFFFFFFFFFE"},
        {std::numeric_limits<std::int64_t>::min(), "C03E8000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(ExtendedHex(Extended::FromInt64(c.v)), c.hex);
    }
    // Values above the signed range: all 64 bits fill the significand, so even the largest is held
    // without rounding.
    EXPECT_EQ(ExtendedHex(Extended::FromUint64(~std::uint64_t{0})), "403EFFFFFFFFFFFFFFFF");
    EXPECT_EQ(ExtendedHex(Extended::FromUint64(std::uint64_t{1} << 63)), "403E8000000000000000");
}

TEST(Extended, Classification) {
    struct Case {
        const char* hex;
        bool zero, finite, infinite, nan;
    };
    // Infinity needs the exact significand 8000000000000000; with exponent 7FFF any other pattern
    // counts as NaN, even one whose integer bit is clear. With exponent 0, a set integer bit still
    // means a finite nonzero value.
    const Case cases[] = {
        {"00000000000000000000", true, true, false, false},
        {"80000000000000000000", true, true, false, false},
        {"00000000000000000001", false, true, false, false},  // subnormal
        {"00008000000000000000", false, true, false, false},  // pseudo-denormal
        {"7FFEFFFFFFFFFFFFFFFF", false, true, false, false},
        {"7FFF8000000000000000", false, false, true, false},
        {"FFFF8000000000000000", false, false, true, false},
        {"FFFFC000000000000000", false, false, false, true},
        {"7FFF8000000000000001", false, false, false, true},  // signalling
        {"7FFF0000000000000000", false, false, false, true},  // pseudo-infinity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const Extended x = ExtendedFromHex(c.hex);
        EXPECT_EQ(x.IsZero(), c.zero);
        EXPECT_EQ(x.IsFinite(), c.finite);
        EXPECT_EQ(x.IsInfinite(), c.infinite);
        EXPECT_EQ(x.IsNaN(), c.nan);
    }
}

TEST(WideUint, PortableMultiplyAndDivide) {
    using calculation::detail::DivideWide;
    using calculation::detail::DivideWidePortable;
    using calculation::detail::MultiplyWide;
    using calculation::detail::MultiplyWidePortable;
    using calculation::detail::U128;
    constexpr std::uint64_t kMax = ~std::uint64_t{0};
    // Known products.
    EXPECT_EQ(MultiplyWidePortable(kMax, kMax), U128(kMax - 1, 1));
    // 2^63 * 2 is 2^64, so the carry lands in the high word, which is U128's first argument.
    EXPECT_EQ(MultiplyWidePortable(std::uint64_t{1} << 63, 2), U128(1, 0));
    EXPECT_EQ(MultiplyWidePortable(0xFFFFFFFFu, 0xFFFFFFFFu), U128(0, 0xFFFFFFFE00000001ull));

    // The fixed seed repeats the same operands on each run, so a failure can be reproduced.
    std::mt19937_64 random(128);
    auto operand = [&] {
        // Full words, short ones and the edges.
        switch (random() % 4) {
        case 0:
            // The shift stays within 0 to 63, as shifting by 64 would be undefined. Small results,
            // zero included, come from here.
            return random() >> (random() % 64);
        case 1:
            return kMax - (random() % 4);
        default:
            return random();
        }
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t a = operand(), b = operand();
        const U128 p = MultiplyWidePortable(a, b);
        // ASSERT stops at the first mismatch instead of reporting up to 200000 of them.
        ASSERT_EQ(p, MultiplyWide(a, b)) << a << " * " << b;

        std::uint64_t d = operand();
        if (d == 0) d = 1;
        // Taking the remainder keeps high below d, so the quotient fits in 64 bits. With high
        // equal to d it would be at least 2^64.
        const std::uint64_t high = operand() % d, low = operand();
        std::uint64_t r = 0, rPortable = 0;
        const std::uint64_t q = DivideWide(high, low, d, r);
        const std::uint64_t qPortable = DivideWidePortable(high, low, d, rPortable);
        ASSERT_EQ(qPortable, q) << high << ":" << low << " / " << d;
        ASSERT_EQ(rPortable, r);
        // q * d + r is the dividend and r < d, whatever did the division.
        ASSERT_LT(r, d);
        // The sum cannot overflow 128 bits when the division is right, since it equals the
        // dividend. This also catches an error that both divisions share.
        ASSERT_EQ(MultiplyWidePortable(q, d) + r, U128(high, low))
            << high << ":" << low << " / " << d;
    }
}

}  // namespace
