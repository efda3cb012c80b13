// The software operations against the x87 unit itself, bit for bit: the
// hard-case table, some millions of random operand pairs whose exponents
// are drawn so that subnormals, overflow, cancellation and every special
// pattern come up often, and the constructed cases whose exact result has a
// single sticky bit far below the rounding bit, which random pairs miss. Host
// only (x86, where long double is the x87 format).

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "calculation/extended.h"
#include "extended_cases.h"
#include "extended_hex.h"
#include "sticky_cases.h"

namespace {

using calculation::Extended;
using testing_support::ApplyOperator;
using testing_support::ExtendedFromHex;
using testing_support::ExtendedHex;

// The unit at its process default (64-bit precision, nearest, masked), as
// Linux starts every process. volatile: computed at run time, on the unit.
Extended X87(char op, const Extended& a, const Extended& b) {
    volatile long double x = a.ToLongDouble();
    volatile long double y = b.ToLongDouble();
    long double r;
    switch (op) {
    case '*':
        r = x * y;
        break;
    case '/':
        r = x / y;
        break;
    case '+':
        r = x + y;
        break;
    default:
        r = x - y;
        break;
    }
    return Extended::FromLongDouble(r);
}

// The general operations alone, without the operators' fast paths, so both
// halves are checked on every kind of operand.
Extended General(char op, const Extended& a, const Extended& b) {
    switch (op) {
    case '*':
        return calculation::detail::MultiplyGeneral(a, b);
    case '/':
        return calculation::detail::DivideGeneral(a, b);
    case '+':
        return calculation::detail::AddGeneral(a, b);
    default:
        return calculation::detail::SubtractGeneral(a, b);
    }
}

TEST(ExtendedAgainstX87, TheTableHoldsTheUnitsResults) {
    for (const auto& c : testing_support::kOperationCases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        EXPECT_EQ(ExtendedHex(X87(c.op, ExtendedFromHex(c.a), ExtendedFromHex(c.b))), c.result);
    }
}

TEST(ExtendedAgainstX87, LongDoubleConversionsKeepEveryBit) {
    const char* cases[] = {"00000000000000000000", "80000000000000000001", "4003CCCCCCCCCCCCCCCD",
                           "7FFF8000000000000000", "FFFFC000000000000000", "7FFEFFFFFFFFFFFFFFFF"};
    for (const char* hex : cases) {
        const Extended x = ExtendedFromHex(hex);
        EXPECT_EQ(ExtendedHex(Extended::FromLongDouble(x.ToLongDouble())), hex);
    }
    EXPECT_EQ(ExtendedHex(25.6L), "4003CCCCCCCCCCCCCCCD");
    EXPECT_EQ(ExtendedHex(-0.0L), "80000000000000000000");
}

// Operands of every kind: mostly canonical values around 1, near the
// subnormals and near the overflow threshold; then subnormals, zeros,
// infinities, NaNs; and, with `anyPattern`, unnormals, pseudo-denormals,
// pseudo-infinities and pseudo-NaNs.
class OperandSource {
public:
    OperandSource(std::uint64_t seed, bool anyPattern) : random_(seed), anyPattern_(anyPattern) {}

    Extended Next() {
        std::uint64_t significand = random_();
        std::uint16_t exponent;
        switch (random_() % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
            exponent = static_cast<std::uint16_t>(random_() % 64);
            break;
        case 4:
        case 5:
            exponent = static_cast<std::uint16_t>(0x7FFF - random_() % 64);
            break;
        case 6:
        case 7:
            exponent = 0;
            break;
        case 8:
            exponent = 0x7FFF;
            break;
        case 9:
        case 10:
        case 11:
            exponent = static_cast<std::uint16_t>(16383 - 200 + random_() % 400);
            break;
        default:
            exponent = static_cast<std::uint16_t>(random_() % 0x7FFF);
            break;
        }
        if (!anyPattern_) {
            if (exponent == 0x7FFF) {
                significand =
                    random_() % 2 ? Extended::kIntegerBit : significand | Extended::kIntegerBit;
            } else if (exponent != 0) {
                significand |= Extended::kIntegerBit;
            } else {
                significand &= ~Extended::kIntegerBit;
            }
        }
        // Short significands make exact results and ties common.
        if (random_() % 8 == 0) significand &= ~((std::uint64_t{1} << (random_() % 64)) - 1);
        if (random_() % 32 == 0) significand = random_() % 2 ? 0 : Extended::kIntegerBit;
        if (random_() % 2) exponent |= 0x8000;
        return Extended::FromBits(exponent, significand);
    }

    // Now and then b is a's twin (equal, opposite, one ulp apart) so that
    // cancellations and exact zeros come up.
    Extended Partner(const Extended& a) {
        if (random_() % 4 != 0) return Next();
        return Extended::FromBits(
            static_cast<std::uint16_t>(a.SignAndExponent() ^ (random_() % 2 ? 0x8000 : 0)),
            a.Significand() ^ (random_() % 4));
    }

private:
    std::mt19937_64 random_;
    bool anyPattern_;
};

void CompareRandomPairs(std::uint64_t seed, bool anyPattern, int pairs) {
    OperandSource source(seed, anyPattern);
    int failures = 0;
    for (int i = 0; i < pairs && failures < 20; ++i) {
        const Extended a = source.Next();
        const Extended b = source.Partner(a);
        for (char op : {'*', '/', '+', '-'}) {
            const Extended want = X87(op, a, b);
            for (const auto& [path, got] : {std::pair{"operator", ApplyOperator(op, a, b)},
                                            std::pair{"general", General(op, a, b)}}) {
                if (got != want) {
                    ++failures;
                    ADD_FAILURE() << ExtendedHex(a) << " " << op << " " << ExtendedHex(b) << ": "
                                  << path << " " << ExtendedHex(got) << ", x87 "
                                  << ExtendedHex(want);
                }
            }
        }
    }
}

TEST(ExtendedAgainstX87, SingleStickyBitFarBelowTheRoundingBit) {
    int failures = 0;
    for (const auto& c : testing_support::StickyOperations()) {
        const Extended a = Extended::FromBits(c.a.signAndExponent, c.a.significand);
        const Extended b = Extended::FromBits(c.b.signAndExponent, c.b.significand);
        const Extended want = X87(c.op, a, b);
        for (const auto& [path, got] : {std::pair{"operator", ApplyOperator(c.op, a, b)},
                                        std::pair{"general", General(c.op, a, b)}}) {
            if (got != want && ++failures <= 20) {
                ADD_FAILURE() << ExtendedHex(a) << " " << c.op << " " << ExtendedHex(b) << ": "
                              << path << " " << ExtendedHex(got) << ", x87 " << ExtendedHex(want);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Sanitizer builds are about twenty times slower: fewer pairs there.
#if defined(TYREHEIGHT_SLOW_BUILD)
constexpr int kPairs = 100000;
#else
constexpr int kPairs = 2000000;
#endif

TEST(ExtendedAgainstX87, RandomCanonicalOperands) { CompareRandomPairs(87, false, kPairs); }

TEST(ExtendedAgainstX87, RandomBitPatterns) { CompareRandomPairs(8087, true, kPairs / 2); }

}  // namespace
