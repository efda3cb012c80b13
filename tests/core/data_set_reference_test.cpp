// The independent reference reads the public hard-string data set as the
// core does. Host only.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "extended_hex.h"
#include "reference_number.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const std::string kDir = TYREHEIGHT_TEST_DATA_DIR "/parse-number-fxx/";

TEST(ParseNumberDataSet, TheReferenceReadsItAlike) {
    const auto strings = ReadLines(kDir + "strings.txt");
    const auto expected = ReadLines(kDir + "x87.txt");
    ASSERT_EQ(strings.size(), 3000u);
    ASSERT_EQ(expected.size(), strings.size());

    int rejected = 0;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        const std::string& text = strings[i];
        if (expected[i] == "ERR") ++rejected;
        const auto ref = reference::TextToReal(text, ".");
        EXPECT_EQ(ref ? testing_support::ExtendedHex(*ref) : "ERR", expected[i])
            << "reference, line " << i + 1 << ": " << text;
    }
    // The set has both kinds, so neither branch above is idle.
    EXPECT_GT(rejected, 0);
    EXPECT_LT(rejected, 3000);
}

}  // namespace
