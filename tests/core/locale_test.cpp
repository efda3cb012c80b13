// The conversions give the same results whatever the C library's locale:
// run with a comma locale compiled by the make_locale fixture (LOCPATH).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "calculation/tyre_height.h"
#include "extended_hex.h"

namespace {

// Gathers each outcome in a fixed order, error messages included, so that two runs under different
// locales can be compared as whole vectors.
std::vector<std::string> Results() {
    const char* texts[] = {"205",      "16.5",     "16,5",
                           " 1.5E15 ", "0.1",      ".",
                           "1,5E15",   "-7.25e-3", "123456789012345678901234567890",
                           "1e-4940",  "abc"};
    const long double values[] = {635.0L, 1.5e15L, -1.5e15L, 0.1L, 2.0L / 3, 1.234e-7L, 123.456L};
    std::vector<std::string> out;
    for (const char* separator : {".", ","}) {
        // Each input runs under both separators, so "16.5" and "16,5" each meet the matching and
        // the other one.
        calculation::SetDecimalSeparator(separator);
        for (const char* text : texts) {
            try {
                // Hex shows a difference in the last bit that decimal text could hide.
                out.push_back(testing_support::ExtendedHex(calculation::TextToReal(text)));
            } catch (const calculation::EConvertError& e) {
                out.push_back(e.Message());
            }
        }
        for (long double x : values)
            out.push_back(calculation::RealToText(calculation::Extended::FromLongDouble(x)));
        for (const char* width : {"205", "1.5E15", "1,5E15"}) {
            try {
                out.push_back(calculation::CalculateTyreHeight(width, "55", "16,5"));
            } catch (const calculation::EConvertError& e) {
                out.push_back(e.Message());
            }
        }
    }
    // The separator outlives this call, so it is put back to a point for whatever runs next.
    calculation::SetDecimalSeparator(".");
    return out;
}

TEST(GlobalLocale, DoesNotChangeAnyConversion) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    // The baseline is taken under "C" before the switch, because setlocale changes the whole
    // process.
    const auto inC = Results();

    // The comma locale must really be in force, or this test proves nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr)
        << "LOCPATH=" << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "(unset)");
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    char printed[16];
    // Checks the formatting itself as well as the reported separator: printf has to write the
    // comma.
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5");

    // Calls the same function again, so the locale is the only thing that differs from the
    // baseline.
    EXPECT_EQ(Results(), inC);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
