// UTF-8 and UTF-16 conversions between the front ends and the calculation.

#include "rules/text.h"

#include <gtest/gtest.h>

namespace {

struct RoundTripCase {
    const char* name;
    std::string_view utf8;
    std::u16string_view utf16;
};

// The row with a nul gives its lengths explicitly, because a view made from a bare literal would
// end at the nul and test only "a".
const RoundTripCase kRoundTrips[] = {
    {"empty", "", u""},
    {"ascii", "205,5", u"205,5"},
    {"two bytes", "ПОКРЫШКА", u"ПОКРЫШКА"},
    {"three bytes", "a\u2026b", u"a\u2026b"},
    {"four bytes", "\U0001D400x", u"\U0001D400x"},
    {"nul inside", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
};

TEST(Text, RoundTrips) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(rules::Utf16ToUtf8(c.utf16), c.utf8);
    }
}

struct BrokenCase {
    const char* name;
    std::string_view utf8;
    std::u16string_view utf16;
};

// Each byte that can't begin or continue a valid sequence gives its own U+FFFD: two for the
// overlong pair, three for the surrogate, four beyond the range. A good lead byte cut off by the
// end gives one.
const BrokenCase kBroken[] = {
    {"lone continuation", "a\x80z", u"a\uFFFDz"},
    {"cut short at the end", "a\xD0", u"a\uFFFD"},
    {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
};

TEST(Text, BrokenUtf8BecomesReplacementCharacters) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::Utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Text, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(rules::Utf16ToUtf8(std::u16string{char16_t(0xD800), u'x'}), "\uFFFDx");
    EXPECT_EQ(rules::Utf16ToUtf8(std::u16string{u'x', char16_t(0xDC00)}), "x\uFFFD");
}

// Counts UTF-16 units: two for a whole pair, but one for a high surrogate followed by an ordinary
// letter, so that the letter is not swallowed.
TEST(Text, FirstCharacterLength) {
    EXPECT_EQ(rules::FirstCharacterLength(u""), 0u);
    EXPECT_EQ(rules::FirstCharacterLength(u"ab"), 1u);
    EXPECT_EQ(rules::FirstCharacterLength(u"\U0001D400"), 2u);
    EXPECT_EQ(rules::FirstCharacterLength(std::u16string(1, char16_t(0xD800)) + u"a"), 1u);
}

}  // namespace
