// The error box's text: the full stop, the shortening, and both together.

#include "rules/error_text.h"

#include "calculation/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

struct FullStopCase {
    const char* name;
    std::u16string_view message;
    std::u16string_view shown;
};

// In these cases the last character's code decides: 46 and below gain nothing, 47 and above gain a
// full stop. The slash and the full stop stand on either side of that border, and an empty message
// stays empty.
const FullStopCase kFullStopCases[] = {
    {"empty", u"", u""},
    {"letter", u"Floating point overflow", u"Floating point overflow."},
    {"apostrophe, 39", u"'x' is 'y'", u"'x' is 'y'"},
    {"digit", u"code 7", u"code 7."},
    {"slash, 47", u"a/", u"a/."},
    {"full stop, 46", u"done.", u"done."},
    {"hyphen, 45", u"a-", u"a-"},
    {"exclamation", u"stop!", u"stop!"},
    {"parenthesis", u"(see above)", u"(see above)"},
    {"space", u"trailing ", u"trailing "},
    {"cyrillic", u"Ошибка", u"Ошибка."},
};

TEST(ErrorText, FullStopRule) {
    for (const FullStopCase& c : kFullStopCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::WithFullStop(c.message), c.shown);
    }
}

// The bound counts UTF-16 units, with the ellipsis as one of them.
struct ShorteningCase {
    const char* name;
    std::u16string text;
    std::size_t bound;
    std::u16string_view shown;
};

TEST(ErrorText, ShortenedInTheMiddle) {
    // The ellipsis takes one unit of the bound and the head gets the odd one left over: a bound of
    // 10 gives 5 + 1 + 4, a bound of 7 gives 3 + 1 + 3. A bound of 8 gives a head of 4 and a tail
    // of 3; where such a cut falls inside a surrogate pair, the half is dropped.
    const ShorteningCase cases[] = {
        {"short", u"abcdef", 10, u"abcdef"},
        {"at the bound", u"abcdefghij", 10, u"abcdefghij"},
        {"one over", u"abcdefghijk", 10, u"abcde…hijk"},
        {"far over", std::u16string(1000, u'x') + u"END", 7, u"xxx…END"},
        // U+1D400 is a surrogate pair; neither half may be left alone.
        {"pair whole in the head, half in the tail", u"ab\U0001D400cdef\U0001D400gh", 8,
         u"ab\U0001D400…gh"},
        {"pair split at the head's end", u"abc\U0001D400defghij", 8, u"abc…hij"},
        {"bound of the ellipsis alone", u"abc", 1, u"…"},
    };
    for (const ShorteningCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string result = rules::ShortenedInMiddle(c.text, c.bound);
        EXPECT_EQ(result, c.shown);
        // At most the bound, not exactly: both pair cases come out at 7 units for a bound of 8,
        // because the dropped half is not made up for elsewhere.
        EXPECT_LE(result.size(), c.bound);
    }
}

TEST(ErrorText, BoxTextKeepsShortMessagesWhole) {
    // The fixed parts of the shown text are 40 units: the opening quote, the x, and 38 from the
    // closing quote to the full stop. The whole text is therefore exactly kMaxShownLength long,
    // the longest that must stay uncut.
    const std::string quoted(rules::kMaxShownLength - 40, '7');
    const calculation::EConvertError error("'" + quoted + "x' is not a valid floating point value");
    std::u16string expected = u"'";
    expected.append(quoted.begin(), quoted.end());
    expected += u"x' is not a valid floating point value.";
    // Checks the test's own premise: were the expected text over the bound, the comparison below
    // would demand an uncut text that is too long.
    ASSERT_LE(expected.size(), rules::kMaxShownLength);
    EXPECT_EQ(rules::ErrorBoxText(error), expected);
    EXPECT_EQ(rules::ErrorBoxText(std::runtime_error("Unknown exception")), u"Unknown exception.");
    EXPECT_EQ(rules::ErrorBoxText(calculation::EOverflow()), u"Floating point overflow.");
    EXPECT_EQ(rules::ErrorBoxText(calculation::EInvalidOp()), u"Invalid floating point operation.");
}

// The bound in plain numbers, not through the constant: a box shows up to 200
// UTF-16 units whole, and anything longer as exactly 200.
TEST(ErrorText, BoxTextBoundIsTwoHundredUnits) {
    // The case of 201 fixes the order of the steps: its message is 200 digits and would fit by
    // itself, but the full stop is added first and makes it 201, so it is shortened.
    const struct {
        std::size_t length;  // of the message with its full stop
        std::size_t shown;
    } cases[] = {{2, 2}, {199, 199}, {200, 200}, {201, 200}, {202, 200}, {100001, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Digits, then the full stop the box adds.
        const std::string message(c.length - 1, '5');
        const std::u16string text = rules::ErrorBoxText(calculation::EConvertError(message));
        EXPECT_EQ(text.size(), c.shown);
        EXPECT_EQ(std::count(text.begin(), text.end(), u'\u2026'), c.shown < c.length ? 1 : 0);
        // The full stop lies in the kept tail, so it is there after shortening too.
        EXPECT_EQ(text.back(), u'.');
    }
}

TEST(ErrorText, BoxTextReadsTheMessageAsUtf8) {
    // Each Cyrillic letter is two bytes in the message and one UTF-16 unit in the result, so
    // widening the message byte by byte would give 12 wrong characters for these 6 letters.
    EXPECT_EQ(rules::ErrorBoxText(
                  calculation::EConvertError("'ширина' is not a valid floating point value")),
              u"'ширина' is not a valid floating point value.");
    EXPECT_EQ(rules::ErrorBoxText(std::runtime_error("Сбой")), u"Сбой.");
}

TEST(ErrorText, BoxTextShortensLongMessagesInTheMiddle) {
    // The entry is 5008 characters and the box text would be 5047 with quotes, wording and full
    // stop. BEGIN and END mark the entry's two ends, to show that the cut falls among the digits
    // between them.
    const std::string entry = "BEGIN" + std::string(5000, '5') + "END";
    const calculation::EConvertError error("'" + entry + "' is not a valid floating point value");
    const std::u16string text = rules::ErrorBoxText(error);
    EXPECT_EQ(text.size(), rules::kMaxShownLength);
    EXPECT_TRUE(text.starts_with(u"'BEGIN555"));
    EXPECT_TRUE(text.ends_with(u"555END' is not a valid floating point value."));
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\u2026'), 1);
    // The exception itself is not touched.
    EXPECT_EQ(error.Message().size(), entry.size() + 38);
}

}  // namespace
