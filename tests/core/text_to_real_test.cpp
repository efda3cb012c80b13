// The scanning rules of TextToReal and its error message.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "extended_hex.h"
#include "reference_number.h"

namespace {

using calculation::EConvertError;
using calculation::SetDecimalSeparator;
using calculation::TextToReal;

std::string MessageFor(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// Throws for a rejected text and checks the message names it byte for byte.
void ExpectRejected(const std::string& text) {
    try {
        const long double x = TextToReal(text);
        ADD_FAILURE() << "accepted '" << text << "' as " << testing_support::ExtendedHex(x);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), MessageFor(text));
        EXPECT_STREQ(e.what(), MessageFor(text).c_str());
    }
}

struct Accepted {
    const char* text;
    long double value;
};

class ScanningRules : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator("."); }
    void TearDown() override { SetDecimalSeparator("."); }
};

TEST_F(ScanningRules, AcceptedTexts) {
    const Accepted cases[] = {
        {"0", 0.0L},           {"205", 205.0L},        {" 205 ", 205.0L},
        {"     205", 205.0L},  {"205    ", 205.0L},    {"+205", 205.0L},
        {"-205", -205.0L},     {"  -205  ", -205.0L},  {"1.5", 1.5L},
        {".5", 0.5L},          {"5.", 5.0L},           {"-.5", -0.5L},
        {".", 0.0L},           {"+.", 0.0L},           {" . ", 0.0L},
        {"1E", 1.0L},          {"1E+", 1.0L},          {"1e-", 1.0L},
        {"2e1", 20.0L},        {"2E+1", 20.0L},        {"2e-1", 0.2L},
        {"1.5E2", 150.0L},     {"15e-1", 1.5L},        {".E5", 0.0L},
        {"0E500", 0.0L},       {"1E0005", 1e5L},       {"1E000000000000000000000000003", 1e3L},
        {"0000000000000000000000000001", 1.0L},         {"1.000000000000000000000000000", 1.0L},
        {"100000000000000000000000000000", 1e29L},      {"0.000000000000000000000000000001", 1e-30L},
        {"16.5", 16.5L},       {"1.5E15", 1.5e15L},    {"-0.0e0", -0.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        long double x = 0;
        ASSERT_NO_THROW(x = TextToReal(c.text));
        EXPECT_EQ(testing_support::ExtendedHex(x), testing_support::ExtendedHex(c.value));
    }
}

TEST_F(ScanningRules, NegativeZeroKeepsItsSign) {
    // The sign is applied last, so "-0" is the negative zero.
    EXPECT_TRUE(std::signbit(TextToReal("-0")));
    EXPECT_TRUE(std::signbit(TextToReal("-.")));
    EXPECT_TRUE(std::signbit(TextToReal("-1e-4999")));  // underflow keeps it too
    EXPECT_FALSE(std::signbit(TextToReal("0")));
}

TEST_F(ScanningRules, RejectedTextsNameTheWholeText) {
    const std::string cases[] = {
        "",           " ",          "   ",        "+",          "-",          "+ ",
        "abc",        "1a",         "a1",         "\t1",        "1\t",        "\t",
        "- 1",        "+ 1",        "1 2",        "1 .5",       "1. 5",       "1,000",
        "1.2.3",      "1..",        "..",         "1e5e5",      "1e5.5",      "E5",
        "e",          "+E1",        "++1",        "+-1",        "--1",        "0x10",
        "inf",        "INF",        "nan",        "NaN",        "infinity",   "1E5000",
        "1e+5000",    "1e-5000",    "0e9099",     "1E 5",       "1 E5",       "1E+-5",
        "1\n",        "\n1",        "1\r",        std::string("1\0", 2),      std::string("\0" "1", 2),
        "\xEF\xBC\x91",  // a full-width digit one
        "\xD9\xA1",      // an Arabic-Indic digit one
        "1_000",      "1'000",      "\xC2\xA0" "1",  // no-break space is not a blank
        "1\xC2\xA0",  "  1 2  ",    "1e1 1",      "1ee",  "1E+5 5",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        ExpectRejected(text);
    }
}

TEST_F(ScanningRules, ExponentStopsOnceItReaches500) {
    // Digits are read while the exponent so far is below 500; a digit left
    // over then rejects the text.
    EXPECT_EQ(TextToReal("1E499"), reference::TextToReal("1E499", ".").value());
    EXPECT_EQ(TextToReal("1E-499"), reference::TextToReal("1E-499", ".").value());
    EXPECT_EQ(TextToReal("1E500"), reference::TextToReal("1E500", ".").value());
    ExpectRejected("1E4999");  // read in full, but overflows
    ExpectRejected("1E5000");
    ExpectRejected("1E50000");
    ExpectRejected("1E49999");
    EXPECT_EQ(TextToReal("0E4999"), 0.0L);
    ExpectRejected("0E5000");
    EXPECT_EQ(TextToReal("1E-4999"), 0.0L);  // far below the subnormals
    EXPECT_EQ(TextToReal("1E-0500"), reference::TextToReal("1E-0500", ".").value());
    ExpectRejected("1E-5001");
    // Scaled by the digits: the exponent only adds to the decimal exponent.
    EXPECT_EQ(TextToReal("0.000001E4937"), reference::TextToReal("0.000001E4937", ".").value());
    ExpectRejected("100000E4930");
}

TEST_F(ScanningRules, OverflowIsAConversionError) {
    ExpectRejected("1E4933");
    ExpectRejected("-1E4933");
    ExpectRejected("1.2E4932");
    ExpectRejected(" 99999999999999999999E4930 ");
    EXPECT_EQ(TextToReal("1.18E4932"), reference::TextToReal("1.18E4932", ".").value());
    EXPECT_FALSE(std::isinf(TextToReal("-1.1897E4932")));
}

TEST_F(ScanningRules, OtherSeparators) {
    SetDecimalSeparator(",");
    EXPECT_EQ(TextToReal("16,5"), 16.5L);
    EXPECT_EQ(TextToReal(","), 0.0L);
    EXPECT_EQ(TextToReal(" -1,5E15 "), -1.5e15L);
    ExpectRejected("16.5");
    ExpectRejected("1,000,000");

    // U+066B: two bytes, matched only as a whole.
    SetDecimalSeparator("\xD9\xAB");
    EXPECT_EQ(TextToReal("16\xD9\xAB" "5"), 16.5L);
    EXPECT_EQ(TextToReal("\xD9\xAB"), 0.0L);
    EXPECT_EQ(TextToReal("-16\xD9\xAB"), -16.0L);
    EXPECT_EQ(TextToReal("2\xD9\xAB" "5e1"), 25.0L);
    ExpectRejected("16\xD9" "5");
    ExpectRejected("16\xAB" "5");
    ExpectRejected("16\xD9");
    ExpectRejected("16.5");
    ExpectRejected("16,5");
    ExpectRejected("\xD9\xAB\xD9\xAB");
}

TEST_F(ScanningRules, MillionCharacterTexts) {
    // Long pasted texts are read in full (their cost is measured elsewhere).
    const std::size_t n = 1000000;
    const std::string zeros(n, '0');
    const std::string ones(n, '1');
    struct Long {
        std::string text;
        bool accepted;
    };
    const Long cases[] = {
        {ones, false},                       // 10^1000000: overflow
        {zeros + "1", true},                 // leading zeros
        {"1" + zeros, false},
        {"1." + ones, true},                 // a million fraction digits
        {"0." + zeros + "1", true},          // underflows to zero
        {"." + zeros + "1E499", true},
        {std::string(n, ' ') + "1" + std::string(n, ' '), true},
        {ones.substr(0, n - 1) + "x", false},  // junk at the very end
        {"1." + ones.substr(0, n - 2) + "\t", false},
        {"1E" + zeros + "5", true},          // a million exponent zeros, then 5: 1E5
        {"1" + std::string(n, '.'), false},
        {"4.9" + std::string(n, '9') + "E-4951", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20) + "... (" + std::to_string(c.text.size()) + " bytes)");
        const auto ref = reference::TextToReal(c.text, ".");
        EXPECT_EQ(ref.has_value(), c.accepted);
        if (c.accepted) {
            long double x = 0;
            ASSERT_NO_THROW(x = TextToReal(c.text));
            EXPECT_EQ(testing_support::ExtendedHex(x), testing_support::ExtendedHex(*ref));
        } else {
            EXPECT_THROW(TextToReal(c.text), EConvertError);
        }
    }
}

}  // namespace
