// The separator's first character, as the locale's texts give it, and what a
// shell's start-up and a locale change hand the calculation.

#include "rules/separator.h"

#include "calculation/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

struct SeparatorCase {
    const char* name;
    std::u16string_view decimalPoint;
    std::string_view separator;
};

// The pair case is two UTF-16 units that must become one four-byte UTF-8 character. Empty text
// falls back to the point.
const SeparatorCase kCases[] = {
    {"point", u".", "."},
    {"comma", u",", ","},
    {"arabic decimal separator", u"\u066B", "\u066B"},
    {"first of several", u",.", ","},
    {"outside the BMP, pair kept whole", u"\U0001D7CE.", "\U0001D7CE"},
    {"none", u"", "."},
};

TEST(Separator, FirstCharacterAsUtf8) {
    for (const SeparatorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::SeparatorOf(c.decimalPoint), c.separator);
    }
}

TEST(Separator, StartUpAndLocaleChangeSetTheCalculationsSeparator) {
    for (const SeparatorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A value that none of the cases expects, set before each of the two calls, so that a
        // separator left by an earlier call cannot pass for one this call has set.
        calculation::SetDecimalSeparator("#");
        rules::PrepareCalculation(c.decimalPoint);
        EXPECT_EQ(calculation::DecimalSeparator(), c.separator);
        calculation::SetDecimalSeparator("#");
        rules::UseDecimalPoint(c.decimalPoint);
        EXPECT_EQ(calculation::DecimalSeparator(), c.separator);
    }
    // The separator outlives the test, so the point is put back for those that run after it.
    calculation::SetDecimalSeparator(".");
}

#ifdef FE_UPWARD
TEST(Separator, StartUpSetsRoundingToNearest) {
    // Starts from another rounding mode, so that finding nearest afterwards proves the call set
    // it.
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    rules::PrepareCalculation(u",");
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    calculation::SetDecimalSeparator(".");
}
#endif

}  // namespace
