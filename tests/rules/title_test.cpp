// The title rule with the two kinds of path and a lower-casing of the test's own.

#include "rules/title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Enough of Unicode's lower-casing for the table: ASCII, Latin-1 and Cyrillic
// capitals. Stands in for QString::toLower and CharLowerW.
std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals and has no lower
        // case. The Cyrillic letters from 0x400 to 0x40F lie 0x50 below their small forms, not
        // 0x20: U+0401 becomes U+0451. Surrogates are outside all these ranges and pass through.
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
            (c >= 0x410 && c <= 0x42F))
            c = static_cast<char16_t>(c + 0x20);
        else if (c >= 0x400 && c <= 0x40F)
            c = static_cast<char16_t>(c + 0x50);
    }
    return out;
}

struct TitleCase {
    const char* name;
    std::u16string_view path;
    std::u16string_view separators;
    std::u16string_view title;
};

constexpr std::u16string_view posix = rules::kPosixSeparators;
constexpr std::u16string_view windows = rules::kWindowsSeparators;

// The title is what follows the last separator, cut at the first dot, with the first character
// kept and the rest lower-cased: "TyreHeight.tar.GZ" gives "Tyreheight". A name that starts with a
// dot therefore gives an empty title. On Windows both slashes separate, while on POSIX a backslash
// belongs to the name.
const TitleCase kTitleCases[] = {
    {"old-style name", u"/usr/bin/PROGRAM.EXE", posix, u"Program"},
    {"plain", u"/usr/bin/tyreheight", posix, u"tyreheight"},
    {"several dots", u"/opt/TyreHeight.tar.GZ", posix, u"Tyreheight"},
    {"dots in folders only", u"/opt/my.app/bin/CALC", posix, u"Calc"},
    {"trailing dot", u"/opt/NAME.", posix, u"Name"},
    {"cyrillic", u"/home/u/РАСЧЕТ ВЫСОТЫ.EXE", posix, u"Расчет высоты"},
    {"first kept as it is", u"/x/pROGRAM", posix, u"program"},
    {"latin-1 capitals", u"/x/ÄRGER.bin", posix, u"Ärger"},
    {"first outside the BMP", u"/x/\U0001D400BC.sh", posix, u"\U0001D400bc"},
    {"first outside the BMP alone", u"/x/\U0001D400.sh", posix, u"\U0001D400"},
    {"no folder", u"Prog.Exe", posix, u"Prog"},
    {"starts with a dot", u"/x/.HIDDEN", posix, u""},
    {"backslash is a name character on POSIX", u"/x/A\\B.EXE", posix, u"A\\b"},
    {"windows path", u"C:\\Program Files\\TyreHeight\\TYREHEIGHT.EXE", windows, u"Tyreheight"},
    {"windows path, renamed", u"C:\\x\\PROGRAM.EXE", windows, u"Program"},
    {"windows path with a forward slash last", u"C:\\x/y\\z/ABC.EXE", windows, u"Abc"},
    {"windows dots in folders", u"C:\\my.app\\CALC.EXE", windows, u"Calc"},
    {"windows cyrillic", u"D:\\Программы\\РАСЧЕТ.EXE", windows, u"Расчет"},
    {"drive only", u"C:", windows, u"C:"},
};

TEST(Title, Rule) {
    for (const TitleCase& c : kTitleCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::TitleFromPath(c.path, c.separators, Lower), c.title);
    }
}

// The callback puts brackets round whatever it is given, so the result shows exactly which part
// was lower-cased. A first character outside the BMP must stay out of it with both its units.
TEST(Title, LowerCasingSeesOnlyWhatFollowsTheFirstCharacter) {
    std::vector<std::u16string> seen;
    const auto recording = [&seen](std::u16string_view text) {
        // Copied, because the view is valid for certain only during the call.
        seen.emplace_back(text);
        // Appended, not added up: GCC 12 warns (-Wrestrict, falsely) when a
        // literal is prepended to a temporary string.
        std::u16string marked(u"<");
        marked.append(text);
        marked.push_back(u'>');
        return marked;
    };
    EXPECT_EQ(rules::TitleFromPath(u"C:\\bin\\\U0001D400Name.exe.bak", windows, recording),
              u"\U0001D400<Name>");
    // Nothing follows the X, so the callback is not called at all; the count below stays at one
    // from the first path.
    EXPECT_EQ(rules::TitleFromPath(u"/bin/X.exe", posix, recording), u"X");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], u"Name");
}

}  // namespace
