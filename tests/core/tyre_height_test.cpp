// CalculateTyreHeight: the documented cases, the order of the steps and their
// errors.

#include <gtest/gtest.h>

#include <string>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "calculation/tyre_height.h"

namespace {

using calculation::CalculateTyreHeight;
using calculation::SetDecimalSeparator;

// Both messages are compared in full with what Message() returns, so a change of wording in the
// calculation fails these tests.
const std::string kOverflow = "Floating point overflow";
const std::string kInvalid = "Invalid floating point operation";
// The text goes in untrimmed, since the message has to quote the input as given: "  abc  " keeps
// its blanks.
std::string NotANumber(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// Tells a returned text apart from the three exception types, which a comparison of strings alone
// would not.
enum class Outcome { Text, Convert, Overflow, Invalid };

struct Case {
    const char* separator;
    std::string width, profile, diameter;
    Outcome outcome;
    std::string expected;  // the text, or the message
};

// Runs one case and folds a result or a caught exception into one string plus an outcome. The
// separator is set on each call, so a case does not depend on the one before it. Any other
// exception type passes through and fails the test.
std::string Calculate(const Case& c, Outcome& outcome) {
    SetDecimalSeparator(c.separator);
    try {
        // Set before the call because the return leaves no later place for it; a handler
        // overwrites it when the call throws.
        outcome = Outcome::Text;
        return CalculateTyreHeight(c.width, c.profile, c.diameter);
    } catch (const calculation::EConvertError& e) {
        outcome = Outcome::Convert;
        return e.Message();
    } catch (const calculation::EOverflow& e) {
        outcome = Outcome::Overflow;
        return e.Message();
    } catch (const calculation::EInvalidOp& e) {
        outcome = Outcome::Invalid;
        return e.Message();
    }
}

TEST(TyreHeight, DocumentedCases) {
    const Case cases[] = {
        {".", "0", "0", "0", Outcome::Text, "0"},
        {".", "205", "55", "16", Outcome::Text, "635"},
        // Ties to even: 496.5, 637.5, 736.5.
        {".", "185", "65", "10", Outcome::Text, "496"},
        {".", "195", "65", "15", Outcome::Text, "638"},
        {".", "235", "75", "15", Outcome::Text, "736"},
        {",", "205", "55", "16,5", Outcome::Text, "648"},
        {",", "205", "55", "16.5", Outcome::Convert, NotANumber("16.5")},
        {".", " 205 ", "55", "16", Outcome::Text, "635"},
        {".", "", "55", "16", Outcome::Convert, "'' is not a valid floating point value"},
        {".", "205", "", "16", Outcome::Convert, NotANumber("")},
        {".", "205", "55", "", Outcome::Convert, NotANumber("")},
        {".", "- 205", "55", "16", Outcome::Convert, NotANumber("- 205")},
        {".", "2 05", "55", "16", Outcome::Convert, NotANumber("2 05")},
        {".", "\t205", "55", "16", Outcome::Convert, NotANumber("\t205")},
        {".", "1,205", "55", "16", Outcome::Convert, NotANumber("1,205")},
        {".", "  abc  ", "55", "16", Outcome::Convert, NotANumber("  abc  ")},
        {".", ".", "55", "16", Outcome::Text, "410"},  // a lone separator is 0: 409.6
        {".", "1E", "1E+", "0", Outcome::Text, "0"},   // 1 x 1 / 50
        {".", "2e1", "50", "0", Outcome::Text, "20"},
        {".", "-205", "55", "16", Outcome::Text, "184"},
        {".", "0", "0", "-1", Outcome::Text, "-26"},
        {".", "1E20", "100", "0", Outcome::Invalid, kInvalid},
        {".", "-1E20", "100", "0", Outcome::Invalid, kInvalid},
        {".", "1E15", "50", "0", Outcome::Text, "1E15"},
        {",", "1,5E15", "50", "0", Outcome::Text, "1,5E15"},
        {".", "1.5E15", "50", "0", Outcome::Text, "1.5E15"},
        {".", "-1.5E15", "50", "0", Outcome::Text, "-1.5E15"},
        {".", "4611686018427387903.5", "100", "0", Outcome::Text, "9.22337203685478E18"},
        {".", "4611686018427387904", "100", "0", Outcome::Invalid, kInvalid},  // 2^63
        {".", "-4611686018427387904", "100", "0", Outcome::Text, "-9.22337203685478E18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("W='" + c.width + "' P='" + c.profile + "' D='" + c.diameter + "' sep " +
                     c.separator);
        Outcome outcome;
        const std::string got = Calculate(c, outcome);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(static_cast<int>(outcome), static_cast<int>(c.outcome));
    }
    SetDecimalSeparator(".");
}

// Pins the order of evaluation: read the diameter, multiply it by 25.6, read the width, read the
// profile, form the product, add, round to an integer. Rows with several bad inputs expect the
// error of the earliest step.
TEST(TyreHeight, FirstFailingStepWins) {
    // Readable in itself, but 2.56E4932 exceeds the largest extended value, about 1.19E4932.
    const std::string huge = "1E4931";  // times 25.6 leaves the range
    // In the step 6 rows 4.6E4930 * 25.6 = 1.1776E4932 still fits, and 1E2466 squared / 50 adds
    // 2E4930, giving 1.1976E4932, just too large. With opposite signs the sum is about
    // -1.1576E4932, finite but far outside the integer range, so step 7 fails instead.
    const Case cases[] = {
        // Step 1 before steps 3 and 4.
        {".", "abc", "xyz", "bad", Outcome::Convert, NotANumber("bad")},
        {".", "abc", "55", " 16x", Outcome::Convert, NotANumber(" 16x")},
        // Step 2 before steps 3 and 4.
        {".", "abc", "xyz", huge, Outcome::Overflow, kOverflow},
        {".", "205", "55", "-" + huge, Outcome::Overflow, kOverflow},
        {".", "205", "55", "4.7E4930", Outcome::Overflow, kOverflow},
        // Step 3 before step 4.
        {".", "abc", "xyz", "16", Outcome::Convert, NotANumber("abc")},
        {".", "205", "xyz", "16", Outcome::Convert, NotANumber("xyz")},
        // Step 5: the product.
        {".", "1E2500", "1E2500", "16", Outcome::Overflow, kOverflow},
        {".", "-1E2500", "1E2500", "16", Outcome::Overflow, kOverflow},
        // Step 6: the sum, both terms finite.
        {".", "1E2466", "1E2466", "4.6E4930", Outcome::Overflow, kOverflow},
        {".", "-1E2466", "1E2466", "-4.6E4930", Outcome::Overflow, kOverflow},
        // Step 7 after a sum that fits.
        {".", "1E2466", "1E2466", "-4.6E4930", Outcome::Invalid, kInvalid},
        // An overflowing text is a conversion error, not an overflow.
        {".", "1E4933", "1", "0", Outcome::Convert, NotANumber("1E4933")},
        {".", "205", "55", "1E4933", Outcome::Convert, NotANumber("1E4933")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("W='" + c.width + "' P='" + c.profile + "' D='" + c.diameter + "'");
        Outcome outcome;
        // This call fills in outcome, so it has to stay ahead of the comparison below.
        EXPECT_EQ(Calculate(c, outcome), c.expected);
        EXPECT_EQ(static_cast<int>(outcome), static_cast<int>(c.outcome));
    }
    SetDecimalSeparator(".");
}

}  // namespace
