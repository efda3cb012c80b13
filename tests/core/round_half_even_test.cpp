// RoundHalfEven: ties to even and the signed 64-bit bounds on both sides.

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calculation/errors.h"
#include "calculation/number_text.h"

namespace {

using calculation::EInvalidOp;
using calculation::RoundHalfEven;

constexpr long double kTwo63 = 9223372036854775808.0L;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct Case {
    long double x;
    std::int64_t expected;
};

const Case kCases[] = {
    {0.0L, 0},           {-0.0L, 0},           {0.25L, 0},          {0.5L, 0},
    {-0.5L, 0},          {1.5L, 2},            {2.5L, 2},           {3.5L, 4},
    {-1.5L, -2},         {-2.5L, -2},          {-3.5L, -4},         {635.1L, 635},
    {496.5L, 496},       {637.5L, 638},        {736.5L, 736},       {-183.9L, -184},
    {0.75L, 1},          {-0.75L, -1},         {1.0L, 1},           {-26.0L, -26},
    {LDBL_TRUE_MIN, 0},  {-LDBL_TRUE_MIN, 0},  {LDBL_MIN, 0},
    // Neighbours of one half: only above it goes up.
    {std::nextafter(0.5L, 0.0L), 0},         {std::nextafter(0.5L, 1.0L), 1},
    {std::nextafter(-0.5L, 0.0L), 0},        {std::nextafter(-0.5L, -1.0L), -1},
    {std::nextafter(2.5L, 3.0L), 3},         {std::nextafter(2.5L, 0.0L), 2},
    // The largest values with a fraction: 2^62 .. 2^63 step in halves.
    {4611686018427387904.5L, 4611686018427387904},
    {4611686018427387905.5L, 4611686018427387906},
    {9223372036854775806.5L, 9223372036854775806},
    {9223372036854775805.5L, 9223372036854775806},
    // The bounds themselves and their nearest neighbours inside.
    {9223372036854775807.0L, kMax},
    {-kTwo63, kMin},
    {-9223372036854775807.0L, -kMax},
    {-9223372036854775807.5L, kMin},  // tie between -2^63 + 1 and -2^63: even is -2^63
    {-9223372036854775806.5L, -9223372036854775806},
    {1e18L, 1000000000000000000},
    {-1e18L, -1000000000000000000},
};

TEST(RoundHalfEven, NearestIntegerTiesToEven) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.x));
        EXPECT_EQ(RoundHalfEven(c.x), c.expected);
    }
}

TEST(RoundHalfEven, OutsideTheSigned64BitRangeIsInvalid) {
    const long double cases[] = {
        kTwo63,                                  // 2^63
        9223372036854775807.5L,                  // ties to 2^63, which does not fit
        std::nextafter(kTwo63, HUGE_VALL),
        -9223372036854775809.0L,                 // -2^63 - 1
        std::nextafter(-kTwo63, -HUGE_VALL),
        1e20L,  -1e20L,  2e20L,  LDBL_MAX,  -LDBL_MAX,
        HUGE_VALL,  -HUGE_VALL,  std::numeric_limits<long double>::quiet_NaN(),
    };
    for (long double x : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(x));
        try {
            const auto r = RoundHalfEven(x);
            ADD_FAILURE() << "gave " << r;
        } catch (const EInvalidOp& e) {
            EXPECT_EQ(e.Message(), "Invalid floating point operation");
        }
    }
}

TEST(RoundHalfEven, IndependentOfTheRoundingMode) {
    const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    for (int mode : modes) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const auto& c : kCases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << "mode " << mode;
        EXPECT_THROW(RoundHalfEven(9223372036854775807.5L), EInvalidOp);
    }
    std::fesetround(FE_TONEAREST);
}

}  // namespace
