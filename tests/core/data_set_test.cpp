// Every line of the public hard-string data set against its exact x87 value
// (20 hex digits, or ERR for a rejected text).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "data_set.h"
#include "extended_hex.h"

namespace {

TEST(ParseNumberDataSet, EveryStringMatchesItsExactValue) {
    calculation::SetDecimalSeparator(".");
    const auto [strings, expected] = testing_support::ReadDataSet();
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
