// TextToReal against the independent reference (glibc's strtold_l): the
// exponent limits, texts of a million characters, and the middle path's texts
// whose exact value has a single sticky bit far below the rounding bit. Host
// only.

#include <gtest/gtest.h>

#include <string>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "extended_hex.h"
#include "reference_number.h"
#include "sticky_cases.h"

namespace {

using calculation::EConvertError;
using calculation::TextToReal;
using testing_support::ExtendedHex;

std::string Core(const std::string& text) { return ExtendedHex(TextToReal(text)); }
std::string Reference(const std::string& text) {
    return ExtendedHex(reference::TextToReal(text, ".").value());
}

class AgainstReference : public ::testing::Test {
protected:
    void SetUp() override { calculation::SetDecimalSeparator("."); }
};

TEST_F(AgainstReference, ExponentLimits) {
    for (const char* text : {"1E499", "1E-499", "1E500", "1E-0500", "0.000001E4937", "1.18E4932"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Core(text), Reference(text));
    }
}

TEST_F(AgainstReference, MiddlePathSingleStickyBit) {
    int failures = 0;
    for (const std::string& text : testing_support::StickyMiddlePathTexts()) {
        const std::string got = Core(text), want = Reference(text);
        if (got != want && ++failures <= 20)
            ADD_FAILURE() << text << ": " << got << ", reference " << want;
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(AgainstReference, MillionCharacterTexts) {
    // Long pasted texts are read in full (their cost is measured elsewhere).
    const std::size_t n = 1000000;
    const std::string zeros(n, '0');
    const std::string ones(n, '1');
    struct Long {
        std::string text;
        bool accepted;
    };
    const Long cases[] = {
        {ones, false},        // 10^1000000: overflow
        {zeros + "1", true},  // leading zeros
        {"1" + zeros, false},
        {"1." + ones, true},         // a million fraction digits
        {"0." + zeros + "1", true},  // underflows to zero
        {"." + zeros + "1E499", true},
        {std::string(n, ' ') + "1" + std::string(n, ' '), true},
        {ones.substr(0, n - 1) + "x", false},  // junk at the very end
        {"1." + ones.substr(0, n - 2) + "\t", false},
        {"1E" + zeros + "5", true},  // a million exponent zeros, then 5: 1E5
        {"1" + std::string(n, '.'), false},
        {"4.9" + std::string(n, '9') + "E-4951", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20) + "... (" + std::to_string(c.text.size()) + " bytes)");
        const auto ref = reference::TextToReal(c.text, ".");
        EXPECT_EQ(ref.has_value(), c.accepted);
        if (c.accepted) {
            std::string got;
            ASSERT_NO_THROW(got = Core(c.text));
            EXPECT_EQ(got, ExtendedHex(*ref));
        } else {
            EXPECT_THROW(TextToReal(c.text), EConvertError);
        }
    }
}

}  // namespace
