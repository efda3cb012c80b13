// RealToText's digits against GNU MPFR's exact ones, anywhere in the range.
// Host only.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "calculation/number_text.h"
#include "extended_hex.h"

namespace {

using calculation::RealToText;
using calculation::SetDecimalSeparator;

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
            if (biased != 0)
                significand |= 1ull << 63;
            else
                significand &= ~(1ull << 63);
            if (significand == 0) significand = 1;
            char hex[21];
            std::snprintf(hex, sizeof hex, "%04X%016llX",
                          unsigned{biased} | (i % 4 == 0 ? 0x8000u : 0u),
                          static_cast<unsigned long long>(significand));
            x = testing_support::ExtendedFromHex(hex).ToLongDouble();
        } else {
            // Integers as the calculation produces them, many at 15..20 digits.
            const int digits = 1 + static_cast<int>(random() % 19);
            std::int64_t v = static_cast<std::int64_t>(random() >> (64 - digits * 10 / 3 - 1));
            if (random() % 2) v = -v;
            x = static_cast<long double>(v);
            if (x == 0) continue;
        }
        SCOPED_TRACE(testing_support::ExtendedHex(x));
        const std::string text = RealToText(calculation::Extended::FromLongDouble(x));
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
