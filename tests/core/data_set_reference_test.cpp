// The independent reference reads the public hard-string data set as the
// core does. Host only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_set.h"
#include "extended_hex.h"
#include "reference_number.h"

namespace {

TEST(ParseNumberDataSet, TheReferenceReadsItAlike) {
    const auto [strings, expected] = testing_support::ReadDataSet();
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
