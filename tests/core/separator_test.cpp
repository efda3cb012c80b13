// SetDecimalSeparator keeps the first UTF-8 character of its argument.

#include <gtest/gtest.h>

#include <string>

#include "calculation/errors.h"
#include "calculation/number_text.h"

namespace {

using calculation::DecimalSeparator;
using calculation::SetDecimalSeparator;

// What a text reads as, "rejected" when TextToReal refuses it.
std::string ReadAs(const std::string& text) {
    try {
        return calculation::RealToText(calculation::TextToReal(text));
    } catch (const calculation::EConvertError&) {
        return "rejected";
    }
}

// Read while the program starts, before any test can set the separator:
// whatever runs first, in this process or not, this is what the conversions
// start with.
const std::string separatorAtStart = DecimalSeparator();
const std::string pointTextAtStart = ReadAs("2.5E1");
const std::string commaTextAtStart = ReadAs("2,5E1");

TEST(DecimalSeparator, KeepsTheFirstWellFormedCharacter) {
    struct Case {
        std::string argument;
        std::string kept;
    };
    const Case cases[] = {
        {",", ","},
        {".", "."},
        {"", "."},
        {",.", ","},
        {"ab", "a"},
        {"\xD9\xAB", "\xD9\xAB"},  // U+066B ARABIC DECIMAL SEPARATOR
        {"\xD9\xABxyz", "\xD9\xAB"},
        {"\xE2\x80\xA4", "\xE2\x80\xA4"},           // three bytes
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80"},  // four bytes
        {"\xD9", "."},                              // cut short
        {"\xD9"
         ",",
         "."},          // lead byte without continuation
        {"\xAB", "."},  // lone continuation byte
        {"\xFF", "."},
        {"\xC0\xAC", "."},          // overlong ","
        {"\xE0\x80\xAC", "."},      // overlong ","
        {"\xED\xA0\x80", "."},      // a surrogate
        {"\xF4\x90\x80\x80", "."},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.argument));
        SetDecimalSeparator(",");  // something else first, so "." is really set
        SetDecimalSeparator(c.argument);
        EXPECT_EQ(DecimalSeparator(), c.kept);
    }
    SetDecimalSeparator(".");
}

TEST(DecimalSeparator, IsDotUntilSet) {
    EXPECT_EQ(separatorAtStart, ".");
    EXPECT_EQ(pointTextAtStart, "25");
    EXPECT_EQ(commaTextAtStart, "rejected");
}

}  // namespace
