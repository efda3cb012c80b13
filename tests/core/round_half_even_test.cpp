// RoundHalfEven: ties to even and the signed 64-bit bounds on both sides.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "extended_hex.h"

namespace {

using calculation::EInvalidOp;
using calculation::Extended;
using calculation::RoundHalfEven;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Values spelled as decimal texts: every one here is exact or, for 635.1 and
// the like, the nearest extended value, as TextToReal gives it.
Extended V(const std::string& text) { return calculation::TextToReal(text); }

// The neighbour one ulp further from zero, or nearer to it (normal values).
Extended Away(const Extended& x) {
    const std::uint64_t m = x.Significand() + 1;
    if (m == 0)
        return Extended::FromBits(static_cast<std::uint16_t>(x.SignAndExponent() + 1),
                                  Extended::kIntegerBit);
    return Extended::FromBits(x.SignAndExponent(), m);
}
Extended Toward(const Extended& x) {
    if (x.Significand() == Extended::kIntegerBit)
        return Extended::FromBits(static_cast<std::uint16_t>(x.SignAndExponent() - 1),
                                  ~std::uint64_t{0});
    return Extended::FromBits(x.SignAndExponent(), x.Significand() - 1);
}

const Extended kTrueMin = Extended::FromBits(0, 1);
const Extended kMinNormal = Extended::FromBits(1, Extended::kIntegerBit);
const Extended kLargest = Extended::FromBits(0x7FFE, ~std::uint64_t{0});
const Extended kInfinity = Extended::FromBits(0x7FFF, Extended::kIntegerBit);
const Extended kNaN = Extended::FromBits(0x7FFF, 0xC000000000000000ull);
const Extended kTwo63 = Extended::FromUint64(std::uint64_t{1} << 63);

struct Case {
    Extended x;
    std::int64_t expected;
};

// Built on first use, inside a test: a conversion that throws fails that
// test by name instead of aborting the binary before any test runs.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {V("0"), 0},
        {V("-0"), 0},
        {V("0.25"), 0},
        {V("0.5"), 0},
        {V("-0.5"), 0},
        {V("1.5"), 2},
        {V("2.5"), 2},
        {V("3.5"), 4},
        {V("-1.5"), -2},
        {V("-2.5"), -2},
        {V("-3.5"), -4},
        {V("635.1"), 635},
        {V("496.5"), 496},
        {V("637.5"), 638},
        {V("736.5"), 736},
        {V("-183.9"), -184},
        {V("0.75"), 1},
        {V("-0.75"), -1},
        {V("1"), 1},
        {V("-26"), -26},
        {kTrueMin, 0},
        {-kTrueMin, 0},
        {kMinNormal, 0},
        // Neighbours of one half: only above it goes up.
        {Toward(V("0.5")), 0},
        {Away(V("0.5")), 1},
        {Toward(V("-0.5")), 0},
        {Away(V("-0.5")), -1},
        {Away(V("2.5")), 3},
        {Toward(V("2.5")), 2},
        // The largest values with a fraction: 2^62 .. 2^63 step in halves.
        {V("4611686018427387904.5"), 4611686018427387904},
        {V("4611686018427387905.5"), 4611686018427387906},
        {V("9223372036854775806.5"), 9223372036854775806},
        {V("9223372036854775805.5"), 9223372036854775806},
        // The bounds themselves and their nearest neighbours inside.
        {V("9223372036854775807"), kMax},
        {-kTwo63, kMin},
        {V("-9223372036854775807"), -kMax},
        {V("-9223372036854775807.5"), kMin},  // tie between -2^63 + 1 and -2^63: even is -2^63
        {V("-9223372036854775806.5"), -9223372036854775806},
        {V("1e18"), 1000000000000000000},
        {V("-1e18"), -1000000000000000000},
    };
    return cases;
}

TEST(RoundHalfEven, NearestIntegerTiesToEven) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(testing_support::ExtendedHex(c.x));
        EXPECT_EQ(RoundHalfEven(c.x), c.expected);
    }
}

TEST(RoundHalfEven, OutsideTheSigned64BitRangeIsInvalid) {
    const Extended cases[] = {
        kTwo63,                      // 2^63
        V("9223372036854775807.5"),  // ties to 2^63, which does not fit
        Away(kTwo63),
        V("-9223372036854775809"),  // -2^63 - 1
        Away(-kTwo63),
        V("1e20"),
        V("-1e20"),
        V("2e20"),
        kLargest,
        -kLargest,
        kInfinity,
        -kInfinity,
        kNaN,
    };
    for (const Extended& x : cases) {
        SCOPED_TRACE(testing_support::ExtendedHex(x));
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
        for (const auto& c : Cases()) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << "mode " << mode;
        EXPECT_THROW(RoundHalfEven(V("9223372036854775807.5")), EInvalidOp);
    }
    std::fesetround(FE_TONEAREST);
}

}  // namespace
