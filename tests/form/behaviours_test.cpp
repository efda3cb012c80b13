// The behaviours every front end checks, as data: the table reads whole, and
// the reader refuses what would let a front end's check go missing unseen.

#include "behaviours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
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
    // Each case's line follows a comment, a blank line, "known\tA text" and a gap of it.
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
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
    const std::string path = ::testing::TempDir() + "behaviours_test.tsv";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path) << "# a comment\n\nknown\tA text\ngap\tweb\tknown\tonce\n" << c.line;
        try {
            ReadBehaviours(path);
            ADD_FAILURE() << "read without complaint";
        } catch (const std::runtime_error& error) {
            // The message names the case's line: the fifth.
            EXPECT_NE(std::string(error.what()).find(path + ":5:"), std::string::npos)
                << error.what();
        }
    }
    std::remove(path.c_str());
    EXPECT_THROW(ReadBehaviours(path), std::runtime_error);
}

}  // namespace
