// RealToText: 15 significant digits, half up on the exact value; the E form
// from 16 digits on; both separators; values beyond what the calculation
// produces.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calculation/number_text.h"
#include "whole_text.h"
#include "extended_hex.h"

namespace {

using calculation::Extended;
using calculation::RealToText;
using calculation::SetDecimalSeparator;

// Values spelled as decimal texts, as TextToReal rounds them (exactly).
Extended V(const std::string& text) { return calculation::TextToReal(text); }

struct Case {
    Extended x;
    const char* dot;    // with "." as the separator
    const char* comma;  // with ","
};

// Built on first use, inside a test: a conversion that throws fails that
// test by name instead of aborting the binary before any test runs.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {V("0"), "0", "0"},
        {V("-0"), "0", "0"},
        {V("635"), "635", "635"},
        {V("-26"), "-26", "-26"},
        {V("184"), "184", "184"},
        {V("1000"), "1000", "1000"},
        {V("999999999999999"), "999999999999999", "999999999999999"},
        {V("-999999999999999"), "-999999999999999", "-999999999999999"},
        {V("100000000000000"), "100000000000000", "100000000000000"},
        {V("1e15"), "1E15", "1E15"},
        {V("-1e15"), "-1E15", "-1E15"},
        {V("1.5e15"), "1.5E15", "1,5E15"},
        {V("-1.5e15"), "-1.5E15", "-1,5E15"},
        // Sixteen digits: the sixteenth decides, 5 rounding up (not to even).
        {V("1000000000000001"), "1E15", "1E15"},
        {V("1000000000000004"), "1E15", "1E15"},
        {V("1000000000000005"), "1.00000000000001E15", "1,00000000000001E15"},
        {V("2000000000000025"), "2.00000000000003E15", "2,00000000000003E15"},
        {V("1234567890123456"), "1.23456789012346E15", "1,23456789012346E15"},
        {V("1234567890123449"), "1.23456789012345E15", "1,23456789012345E15"},
        {V("9999999999999994"), "9.99999999999999E15", "9,99999999999999E15"},
        {V("9999999999999995"), "1E16", "1E16"},
        {V("-9999999999999995"), "-1E16", "-1E16"},
        {V("2e20"), "2E20", "2E20"},
        {V("9223372036854775807"), "9.22337203685478E18", "9,22337203685478E18"},
        {V("-9223372036854775808"), "-9.22337203685478E18", "-9,22337203685478E18"},
        {V("18446744073709551615"), "1.84467440737096E19", "1,84467440737096E19"},
        {Extended::FromBits(0x7FFE, ~std::uint64_t{0}), "1.18973149535723E4932",
         "1,18973149535723E4932"},
        {Extended::FromBits(0xFFFE, ~std::uint64_t{0}), "-1.18973149535723E4932",
         "-1,18973149535723E4932"},
        // Not produced by the calculation, but written sensibly.
        {V("0.5"), "0.5", "0,5"},
        {V("-1.5"), "-1.5", "-1,5"},
        {V("0.1"), "0.1", "0,1"},
        {V("123.456"), "123.456", "123,456"},
        {V("635.1"), "635.1", "635,1"},
        {V("1") / V("3"), "0.333333333333333", "0,333333333333333"},
        {V("2") / V("3"), "0.666666666666667", "0,666666666666667"},
        // The literal's nearest extended value lies below ...99.95: it is the
        // exact binary value that is rounded.
        {V("99999999999999.95"), "99999999999999.9", "99999999999999,9"},
        {V("999999999999999.5"), "1E15", "1E15"},
        {V("0.00001"), "0.00001", "0,00001"},
        {V("0.000123"), "0.000123", "0,000123"},
        {V("0.0000099"), "9.9E-6", "9,9E-6"},
        {V("1.234e-7"), "1.234E-7", "1,234E-7"},
        {V("-1.234e-7"), "-1.234E-7", "-1,234E-7"},
        {Extended::FromBits(1, Extended::kIntegerBit), "3.36210314311209E-4932",
         "3,36210314311209E-4932"},
        {Extended::FromBits(0, 1), "3.64519953188247E-4951", "3,64519953188247E-4951"},
        {Extended::FromBits(0x7FFF, Extended::kIntegerBit), "INF", "INF"},
        {Extended::FromBits(0xFFFF, Extended::kIntegerBit), "-INF", "-INF"},
        {Extended::FromBits(0x7FFF, 0xC000000000000000ull), "NAN", "NAN"},
    };
    return cases;
}

TEST(RealToText, GeneralFormatWithBothSeparators) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(testing_support::ExtendedHex(c.x));
        SetDecimalSeparator(".");
        EXPECT_EQ(RealToText(c.x), c.dot);
        SetDecimalSeparator(",");
        EXPECT_EQ(RealToText(c.x), c.comma);
    }
    SetDecimalSeparator(".");
    const Extended oneAndAHalf = V("1.5e15"), minusOne = V("-1e15");
    SetDecimalSeparator("\xD9\xAB");
    EXPECT_EQ(RealToText(oneAndAHalf),
              "1\xD9\xAB"
              "5E15");
    EXPECT_EQ(RealToText(minusOne), "-1E15");
    SetDecimalSeparator(".");
}

// The calculation's shortcut for whole numbers gives RealToText's text, on
// both sides of every digit count and of the E form, with either separator.
TEST(RealToText, WholeNumbersAsTheCalculationWritesThem) {
    std::vector<std::int64_t> values = {0, INT64_MIN, INT64_MAX, INT64_MIN + 1};
    for (int k = 0; k <= 18; ++k) {
        std::int64_t p = 1;
        for (int i = 0; i < k; ++i) p *= 10;
        for (std::int64_t v : {p - 1, p, p + 1, 5 * p - 1, 5 * p, p / 2 + p / 3})
            values.insert(values.end(), {v, -v});
    }
    for (const char* separator : {".", ","}) {
        SetDecimalSeparator(separator);
        for (std::int64_t h : values)
            EXPECT_EQ(calculation::detail::WholeToText(h), RealToText(Extended::FromInt64(h))) << h;
    }
    SetDecimalSeparator(".");
}

}  // namespace
