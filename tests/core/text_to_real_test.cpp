// The scanning rules of TextToReal and its error message.

#include <gtest/gtest.h>

#include <string>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "extended_hex.h"

namespace {

using calculation::EConvertError;
using calculation::SetDecimalSeparator;
using calculation::TextToReal;
using testing_support::ExtendedHex;

std::string MessageFor(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// Throws for a rejected text and checks the message names it byte for byte.
void ExpectRejected(const std::string& text) {
    try {
        const auto x = TextToReal(text);
        ADD_FAILURE() << "accepted '" << text << "' as " << ExtendedHex(x);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), MessageFor(text));
        EXPECT_STREQ(e.what(), MessageFor(text).c_str());
    }
}

std::string HexOf(const std::string& text) { return ExtendedHex(TextToReal(text)); }

struct Accepted {
    const char* text;
    const char* hex;  // the x87 value of the literal it spells
};

class ScanningRules : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator("."); }
    void TearDown() override { SetDecimalSeparator("."); }
};

TEST_F(ScanningRules, AcceptedTexts) {
    const Accepted cases[] = {
        {"0", "00000000000000000000"},
        {"205", "4006CD00000000000000"},
        {" 205 ", "4006CD00000000000000"},
        {"     205", "4006CD00000000000000"},
        {"205    ", "4006CD00000000000000"},
        {"+205", "4006CD00000000000000"},
        {"-205", "C006CD00000000000000"},
        {"  -205  ", "C006CD00000000000000"},
        {"1.5", "3FFFC000000000000000"},
        {".5", "3FFE8000000000000000"},
        {"5.", "4001A000000000000000"},
        {"-.5", "BFFE8000000000000000"},
        {".", "00000000000000000000"},
        {"+.", "00000000000000000000"},
        {" . ", "00000000000000000000"},
        {"1E", "3FFF8000000000000000"},
        {"1E+", "3FFF8000000000000000"},
        {"1e-", "3FFF8000000000000000"},
        {"2e1", "4003A000000000000000"},
        {"2E+1", "4003A000000000000000"},
        {"2e-1", "3FFCCCCCCCCCCCCCCCCD"},  // 0.2
        {"1.5E2", "40069600000000000000"},
        {"15e-1", "3FFFC000000000000000"},
        {".E5", "00000000000000000000"},
        {"0E500", "00000000000000000000"},
        {"1E0005", "400FC350000000000000"},
        {"1E000000000000000000000000003", "4008FA00000000000000"},
        {"0000000000000000000000000001", "3FFF8000000000000000"},
        {"1.000000000000000000000000000", "3FFF8000000000000000"},
        {"100000000000000000000000000000", "405FA18F07D736B90BE5"},    // 1e29
        {"0.000000000000000000000000000001", "3F9BA2425FF75E14FC32"},  // 1e-30
        {"16.5", "40038400000000000000"},
        {"1.5E15", "4031AA87BEE538000000"},
        {"-0.0e0", "80000000000000000000"},
        {"25.6", "4003CCCCCCCCCCCCCCCD"},
        {"0.1", "3FFBCCCCCCCCCCCCCCCD"},
        {"635.1", "40089EC6666666666666"},
        {"103352688198711733610E27",
         "409B90D3F56665CCF91D"},  // a single bit below the middle path's 128 lifts it past the tie
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string got;
        ASSERT_NO_THROW(got = HexOf(c.text));
        EXPECT_EQ(got, c.hex);
    }
}

TEST_F(ScanningRules, NegativeZeroKeepsItsSign) {
    // The sign is applied last, so "-0" is the negative zero.
    EXPECT_EQ(HexOf("-0"), "80000000000000000000");
    EXPECT_EQ(HexOf("-."), "80000000000000000000");
    EXPECT_EQ(HexOf("-1e-4999"), "80000000000000000000");  // underflow keeps it too
    EXPECT_EQ(HexOf("0"), "00000000000000000000");
}

TEST_F(ScanningRules, RejectedTextsNameTheWholeText) {
    const std::string cases[] = {
        "",
        " ",
        "   ",
        "+",
        "-",
        "+ ",
        "abc",
        "1a",
        "a1",
        "\t1",
        "1\t",
        "\t",
        "- 1",
        "+ 1",
        "1 2",
        "1 .5",
        "1. 5",
        "1,000",
        "1.2.3",
        "1..",
        "..",
        "1e5e5",
        "1e5.5",
        "E5",
        "e",
        "+E1",
        "++1",
        "+-1",
        "--1",
        "0x10",
        "inf",
        "INF",
        "nan",
        "NaN",
        "infinity",
        "1E5000",
        "1e+5000",
        "1e-5000",
        "0e9099",
        "1E 5",
        "1 E5",
        "1E+-5",
        "1\n",
        "\n1",
        "1\r",
        std::string("1\0", 2),
        std::string("\0"
                    "1",
                    2),
        "\xEF\xBC\x91",  // a full-width digit one
        "\xD9\xA1",      // an Arabic-Indic digit one
        "1_000",
        "1'000",
        "\xC2\xA0"
        "1",  // no-break space is not a blank
        "1\xC2\xA0",
        "  1 2  ",
        "1e1 1",
        "1ee",
        "1E+5 5",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        ExpectRejected(text);
    }
}

TEST_F(ScanningRules, ExponentStopsOnceItReaches500) {
    // Digits are read while the exponent so far is below 500; a digit left
    // over then rejects the text.
    ExpectRejected("1E4999");  // read in full, but overflows
    ExpectRejected("1E5000");
    ExpectRejected("1E50000");
    ExpectRejected("1E49999");
    EXPECT_EQ(HexOf("0E4999"), "00000000000000000000");
    ExpectRejected("0E5000");
    EXPECT_EQ(HexOf("1E-4999"), "00000000000000000000");  // far below the subnormals
    ExpectRejected("1E-5001");
    ExpectRejected("100000E4930");
    // A leading zero of the exponent reads as any other digit.
    EXPECT_EQ(HexOf("1E-0500"), HexOf("1E-500"));
    EXPECT_EQ(HexOf("0.000001E4937"), HexOf("1E4931"));
}

TEST_F(ScanningRules, OverflowIsAConversionError) {
    ExpectRejected("1E4933");
    ExpectRejected("-1E4933");
    ExpectRejected("1.2E4932");
    ExpectRejected(" 99999999999999999999E4930 ");
    EXPECT_FALSE(TextToReal("1.18E4932").IsInfinite());
    EXPECT_FALSE(TextToReal("-1.1897E4932").IsInfinite());
    // The largest value, written to 21 digits, and one a little above
    // halfway to the next power of two.
    EXPECT_EQ(HexOf("1.18973149535723176502E4932"), "7FFEFFFFFFFFFFFFFFFF");
    ExpectRejected("1.18973149535723176508E4932");
}

TEST_F(ScanningRules, OtherSeparators) {
    SetDecimalSeparator(",");
    EXPECT_EQ(HexOf("16,5"), "40038400000000000000");
    EXPECT_EQ(HexOf(","), "00000000000000000000");
    EXPECT_EQ(HexOf(" -1,5E15 "), "C031AA87BEE538000000");
    ExpectRejected("16.5");
    ExpectRejected("1,000,000");

    // U+066B: two bytes, matched only as a whole.
    SetDecimalSeparator("\xD9\xAB");
    EXPECT_EQ(HexOf("16\xD9\xAB"
                    "5"),
              "40038400000000000000");
    EXPECT_EQ(HexOf("\xD9\xAB"), "00000000000000000000");
    EXPECT_EQ(HexOf("-16\xD9\xAB"), "C0038000000000000000");
    EXPECT_EQ(HexOf("2\xD9\xAB"
                    "5e1"),
              "4003C800000000000000");
    ExpectRejected(
        "16\xD9"
        "5");
    ExpectRejected(
        "16\xAB"
        "5");
    ExpectRejected("16\xD9");
    ExpectRejected("16.5");
    ExpectRejected("16,5");
    ExpectRejected("\xD9\xAB\xD9\xAB");
}

TEST_F(ScanningRules, EightDigitsAtATimeAtEveryOffset) {
    // The same number with its digits starting at every byte offset and cut
    // at every length: the eight-byte loads must read them as digits in text
    // order on any byte order.
    const std::string digits = "12345678901234567890123456789012345678";
    for (std::size_t blanks = 0; blanks < 8; ++blanks) {
        for (std::size_t n = 1; n <= digits.size(); ++n) {
            const std::string text = std::string(blanks, ' ') + digits.substr(0, n);
            const std::string shifted = digits.substr(0, n) + "E0";
            SCOPED_TRACE(text);
            EXPECT_EQ(HexOf(text), HexOf(shifted));
            // The fraction digits too, with one integer digit in front.
            const std::string fraction = std::string(blanks, ' ') + "0." + digits.substr(0, n);
            EXPECT_EQ(HexOf(fraction), HexOf(digits.substr(0, n) + "E-" + std::to_string(n)));
        }
    }
    EXPECT_EQ(HexOf("12345678"), "4016BC614E0000000000");
    EXPECT_EQ(HexOf("87654321"), "4019A72FF62000000000");
    EXPECT_EQ(HexOf("1234567890123456789"), "403B891087A3EF4C08A8");
}

}  // namespace
