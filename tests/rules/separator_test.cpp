// The separator's first character, as the locale's texts give it.

#include "rules/separator.h"

#include <gtest/gtest.h>

namespace {

struct SeparatorCase {
    const char* name;
    std::u16string_view decimalPoint;
    std::string_view separator;
};

// The input is UTF-16 and the result UTF-8. A character outside the BMP takes two units, and
// taking only the first would leave half a pair. An empty text falls back on the point.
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

}  // namespace
