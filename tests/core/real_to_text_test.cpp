// RealToText: 15 significant digits, half up on the exact value; the E form
// from 16 digits on; both separators; values beyond what the calculation
// produces. Cross-checked against GNU MPFR's exact digits.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "calculation/number_text.h"
#include "extended_hex.h"

namespace {

using calculation::RealToText;
using calculation::SetDecimalSeparator;

struct Case {
    long double x;
    const char* dot;    // with "." as the separator
    const char* comma;  // with ","
};

const Case kCases[] = {
    {0.0L, "0", "0"},
    {-0.0L, "0", "0"},
    {635.0L, "635", "635"},
    {-26.0L, "-26", "-26"},
    {184.0L, "184", "184"},
    {1000.0L, "1000", "1000"},
    {999999999999999.0L, "999999999999999", "999999999999999"},
    {-999999999999999.0L, "-999999999999999", "-999999999999999"},
    {100000000000000.0L, "100000000000000", "100000000000000"},
    {1e15L, "1E15", "1E15"},
    {-1e15L, "-1E15", "-1E15"},
    {1.5e15L, "1.5E15", "1,5E15"},
    {-1.5e15L, "-1.5E15", "-1,5E15"},
    // Sixteen digits: the sixteenth decides, 5 rounding up (not to even).
    {1000000000000001.0L, "1E15", "1E15"},
    {1000000000000004.0L, "1E15", "1E15"},
    {1000000000000005.0L, "1.00000000000001E15", "1,00000000000001E15"},
    {2000000000000025.0L, "2.00000000000003E15", "2,00000000000003E15"},
    {1234567890123456.0L, "1.23456789012346E15", "1,23456789012346E15"},
    {1234567890123449.0L, "1.23456789012345E15", "1,23456789012345E15"},
    {9999999999999994.0L, "9.99999999999999E15", "9,99999999999999E15"},
    {9999999999999995.0L, "1E16", "1E16"},
    {-9999999999999995.0L, "-1E16", "-1E16"},
    {2e20L, "2E20", "2E20"},
    {9223372036854775807.0L, "9.22337203685478E18", "9,22337203685478E18"},
    {-9223372036854775808.0L, "-9.22337203685478E18", "-9,22337203685478E18"},
    {18446744073709551615.0L, "1.84467440737096E19", "1,84467440737096E19"},
    {LDBL_MAX, "1.18973149535723E4932", "1,18973149535723E4932"},
    {-LDBL_MAX, "-1.18973149535723E4932", "-1,18973149535723E4932"},
    // Not produced by the calculation, but written sensibly.
    {0.5L, "0.5", "0,5"},
    {-1.5L, "-1.5", "-1,5"},
    {0.1L, "0.1", "0,1"},
    {123.456L, "123.456", "123,456"},
    {635.1L, "635.1", "635,1"},
    {1.0L / 3, "0.333333333333333", "0,333333333333333"},
    {2.0L / 3, "0.666666666666667", "0,666666666666667"},
    // The literal's nearest extended value lies below ...99.95: it is the
    // exact binary value that is rounded.
    {99999999999999.95L, "99999999999999.9", "99999999999999,9"},
    {999999999999999.5L, "1E15", "1E15"},
    {0.00001L, "0.00001", "0,00001"},
    {0.000123L, "0.000123", "0,000123"},
    {0.0000099L, "9.9E-6", "9,9E-6"},
    {1.234e-7L, "1.234E-7", "1,234E-7"},
    {-1.234e-7L, "-1.234E-7", "-1,234E-7"},
    {LDBL_MIN, "3.36210314311209E-4932", "3,36210314311209E-4932"},
    {LDBL_TRUE_MIN, "3.64519953188247E-4951", "3,64519953188247E-4951"},
    {HUGE_VALL, "INF", "INF"},
    {-HUGE_VALL, "-INF", "-INF"},
    {std::numeric_limits<long double>::quiet_NaN(), "NAN", "NAN"},
};

TEST(RealToText, GeneralFormatWithBothSeparators) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing_support::ExtendedHex(c.x));
        SetDecimalSeparator(".");
        EXPECT_EQ(RealToText(c.x), c.dot);
        SetDecimalSeparator(",");
        EXPECT_EQ(RealToText(c.x), c.comma);
    }
    SetDecimalSeparator("\xD9\xAB");
    EXPECT_EQ(RealToText(1.5e15L), "1\xD9\xAB" "5E15");
    EXPECT_EQ(RealToText(-1e15L), "-1E15");
    SetDecimalSeparator(".");
}

// The digits MPFR finds for x: its first sixteen significant digits exactly
// (truncated), rounded half up to fifteen, trailing zeros dropped, and the
// power of ten of the first digit.
void ExpectedDigits(long double x, std::string& digits, long& power) {
    mpfr_t v;
    mpfr_init2(v, 64);
    mpfr_set_ld(v, x, MPFR_RNDN);
    mpfr_abs(v, v, MPFR_RNDN);
    mpfr_exp_t e = 0;
    char* s = mpfr_get_str(nullptr, &e, 10, 16, v, MPFR_RNDZ);
    std::string d = s;
    mpfr_free_str(s);
    mpfr_clear(v);
    const bool up = d[15] >= '5';
    d.resize(15);
    if (up) {
        int i = 14;
        while (i >= 0 && d[i] == '9') d[i--] = '0';
        if (i < 0) {
            d.pop_back();
            d.insert(d.begin(), '1');
            ++e;
        } else {
            ++d[i];
        }
    }
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    digits = d;
    power = static_cast<long>(e) - 1;
}

// Reads RealToText's output back into its digits and the power of ten of the
// first one ("." separator).
void ParseOutput(std::string text, std::string& digits, long& power) {
    if (text[0] == '-') text.erase(0, 1);
    long exponent = 0;
    const auto e = text.find('E');
    if (e != std::string::npos) {
        exponent = std::stol(text.substr(e + 1));
        text.resize(e);
    }
    const auto dot = text.find('.');
    const long integerDigits = static_cast<long>(dot == std::string::npos ? text.size() : dot);
    std::string all = text;
    if (dot != std::string::npos) all.erase(dot, 1);
    std::size_t first = all.find_first_not_of('0');
    power = exponent + integerDigits - 1 - static_cast<long>(first);
    all.erase(0, first);
    while (all.size() > 1 && all.back() == '0') all.pop_back();
    digits = all;
}

TEST(RealToText, DigitsAreTheExactValueRounded) {
    SetDecimalSeparator(".");
    std::mt19937_64 random(15);
    for (int i = 0; i < 4000; ++i) {
        long double x;
        if (i % 2 == 0) {
            // Anywhere in the range, subnormals included.
            const auto biased = static_cast<std::uint16_t>(random() % 0x7FFF);
            std::uint64_t significand = random();
            if (biased != 0) significand |= 1ull << 63; else significand &= ~(1ull << 63);
            if (significand == 0) significand = 1;
            char hex[21];
            std::snprintf(hex, sizeof hex, "%04X%016llX", unsigned{biased} | (i % 4 == 0 ? 0x8000u : 0u),
                          static_cast<unsigned long long>(significand));
            x = testing_support::ExtendedFromHex(hex);
        } else {
            // Integers as the calculation produces them, many at 15..20 digits.
            const int digits = 1 + static_cast<int>(random() % 19);
            std::int64_t v = static_cast<std::int64_t>(random() >> (64 - digits * 10 / 3 - 1));
            if (random() % 2) v = -v;
            x = static_cast<long double>(v);
            if (x == 0) continue;
        }
        SCOPED_TRACE(testing_support::ExtendedHex(x));
        const std::string text = RealToText(x);
        std::string got, want;
        long gotPower = 0, wantPower = 0;
        ParseOutput(text, got, gotPower);
        ExpectedDigits(x, want, wantPower);
        EXPECT_EQ(got, want) << text;
        EXPECT_EQ(gotPower, wantPower) << text;
        EXPECT_EQ(text[0] == '-', std::signbit(x)) << text;
        // Whole numbers below 10^15 come out as plain integers.
        if (std::fabs(x) < 999999999999999.5L && x == std::trunc(x)) {
            EXPECT_EQ(text.find_first_of(".E"), std::string::npos) << text;
        }
    }
}

}  // namespace
