// The behaviours every front end checks, as data: the table reads whole, and
// the reader refuses what would let a front end's check go missing unseen.

#include "behaviours.h"
#include "refused_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using testing_support::ReadBehaviours;

TEST(Behaviours, TableReadsWhole) {
    // Everything the reader refuses is absent, and there is something to check.
    const testing_support::Behaviours table = ReadBehaviours(TYREHEIGHT_BEHAVIOURS);
    EXPECT_FALSE(table.behaviours.empty());
}

TEST(Behaviours, GapForTheFrontEndOrItsPlatform) {
    const std::string path = ::testing::TempDir() + "behaviours_gaps.tsv";
    // A gap may come before the behaviour it names.
    std::ofstream(path) << "gap\tqt\tb\tnowhere\na\tA\nb\tB\ngap\tweb.webkit\ta\tnot there\n";
    const testing_support::Behaviours table = ReadBehaviours(path);
    std::remove(path.c_str());
    ASSERT_NE(table.GapFor("a", "web", "webkit"), nullptr);
    EXPECT_EQ(table.GapFor("a", "web", "webkit")->why, "not there");
    EXPECT_EQ(table.GapFor("a", "web", "chromium"), nullptr);
    EXPECT_EQ(table.GapFor("a", "qt", "webkit"), nullptr);
    EXPECT_EQ(table.GapFor("b", "web", "webkit"), nullptr);
    ASSERT_NE(table.GapFor("b", "qt", "xcb"), nullptr);
    EXPECT_EQ(table.GapFor("b", "qt", "xcb")->why, "nowhere");
}

TEST(Behaviours, ReaderRefusesWhatItCannotRead) {
    const BadLine cases[] = {
        {"no text", "other\n"},
        {"empty text", "other\t\n"},
        {"a field too many", "other\tA text\tmore\n"},
        {"capitals in an id", "Other\tA text\n"},
        {"a dash in an id", "other-one\tA text\n"},
        {"a space in an id", "other \tA text\n"},
        {"an id twice", "known\tThe same again\n"},
        {"a short gap", "gap\tqt\tknown\n"},
        {"a gap of no behaviour", "gap\tqt\tunknown\tbecause\n"},
        {"a gap of no front end", "gap\tgtk\tknown\tbecause\n"},
        {"a front end's capitals", "gap\tQt\tknown\tbecause\n"},
        {"an empty platform", "gap\tweb.\tknown\tbecause\n"},
        {"a gap without a reason", "gap\tweb\tknown\t\n"},
        {"a gap twice", "gap\tweb\tknown\ttwice\n"},
    };
    // Each case's line follows a comment, a blank line, a behaviour and a gap of it.
    ExpectEachRefused("behaviours_test.tsv",
                      "# a comment\n\nknown\tA text\ngap\tweb\tknown\tonce\n", cases,
                      ReadBehaviours);
}

}  // namespace
