// Every line of the public hard-string data set against its exact x87 value
// (20 hex digits, or ERR for a rejected text).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "extended_hex.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const std::string kDir = TYREHEIGHT_TEST_DATA_DIR "/parse-number-fxx/";

TEST(ParseNumberDataSet, EveryStringMatchesItsExactValue) {
    calculation::SetDecimalSeparator(".");
    const auto strings = ReadLines(kDir + "strings.txt");
    const auto expected = ReadLines(kDir + "x87.txt");
    ASSERT_EQ(strings.size(), 3000u);
    ASSERT_EQ(expected.size(), strings.size());

    int rejected = 0;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        const std::string& text = strings[i];
        std::string got;
        try {
            got = testing_support::ExtendedHex(calculation::TextToReal(text));
        } catch (const calculation::EConvertError&) {
            got = "ERR";
        }
        EXPECT_EQ(got, expected[i]) << "line " << i + 1 << ": " << text;
        if (expected[i] == "ERR") ++rejected;
    }
    // The set has both kinds, so neither branch above is idle.
    EXPECT_GT(rejected, 0);
    EXPECT_LT(rejected, 3000);
}

}  // namespace
