// The results do not depend on the floating-point unit's state: the same
// bits with the x87 unit at 53-bit precision rounding toward zero (the
// state Windows x64 leaves it in) or at 24-bit precision rounding up. And
// SetFloatingPointMode still puts both x86 units into their usual mode.
// Host only (x86 with glibc).

#include <gtest/gtest.h>

#include <cfenv>
#include <fpu_control.h>
#include <string>
#include <vector>
#include <xmmintrin.h>

#include "calculation/errors.h"
#include "calculation/float_mode.h"
#include "calculation/number_text.h"
#include "calculation/tyre_height.h"
#include "extended_cases.h"
#include "extended_hex.h"

namespace {

using testing_support::ExtendedFromHex;
using testing_support::ExtendedHex;

// Everything the core computes, as text: conversions on every path (short,
// middle, big-integer, subnormal, overflow), calculations with ties and
// errors, the operations' hard cases, the rounding and the formatting.
std::vector<std::string> Results() {
    calculation::SetDecimalSeparator(".");
    std::vector<std::string> out;
    const std::string texts[] = {"205",
                                 "16.5",
                                 "0.1",
                                 "1.5E15",
                                 "25.6",
                                 "1234567890.123456789012345",
                                 "3.6451995318824746025E-4951",
                                 "1.8E-4951",
                                 "1e-4940",
                                 "1.18E4932",
                                 "1E4933",
                                 "0.3333333333333333333333333333333333333333333333",
                                 "4.9" + std::string(300, '9') + "E-4951"};
    for (const std::string& text : texts) {
        try {
            out.push_back(ExtendedHex(calculation::TextToReal(text)));
        } catch (const calculation::Exception& e) {
            out.push_back(e.Message());
        }
    }
    const char* boxes[][3] = {{"205", "55", "16"},       {"185", "65", "10"},
                              {"195", "65", "15"},       {"235", "75", "15"},
                              {"205.3", "55.7", "16.1"}, {"1E15", "50", "0"},
                              {"1E20", "100", "0"},      {"1E2500", "1E2500", "0"},
                              {"-205", "55", "16"},      {"0.000001", "3", "7.77"}};
    for (const auto& box : boxes) {
        try {
            out.push_back(calculation::CalculateTyreHeight(box[0], box[1], box[2]));
        } catch (const calculation::Exception& e) {
            out.push_back(e.Message());
        }
    }
    for (const auto& c : testing_support::kOperationCases) {
        const auto a = ExtendedFromHex(c.a), b = ExtendedFromHex(c.b);
        const auto r = c.op == '*' ? a * b : c.op == '/' ? a / b : c.op == '+' ? a + b : a - b;
        out.push_back(ExtendedHex(r));
    }
    out.push_back(calculation::RealToText(calculation::TextToReal("635.1")));
    out.push_back(calculation::RealToText(calculation::TextToReal("1.23456789012345678E-300")));
    out.push_back(std::to_string(calculation::RoundHalfEven(calculation::TextToReal("736.5"))));
    return out;
}

void SetX87(fpu_control_t precision, fpu_control_t rounding) {
    std::feclearexcept(FE_ALL_EXCEPT);
    fpu_control_t cw = precision | rounding | _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM |
                       _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(cw);
}

TEST(FloatingPointMode, ResultsDoNotDependOnTheUnitsState) {
    calculation::SetFloatingPointMode();
    const auto usual = Results();

    // The x87 unit at double precision, truncating; SSE truncating too.
    SetX87(_FPU_DOUBLE, _FPU_RC_ZERO);
    ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
    // The unit really is in that state: 1 + 2^-60 is lost at 53 bits.
    volatile long double one = 1.0L, tiny = 0x1p-60L;
    ASSERT_EQ(one + tiny, one);
    EXPECT_EQ(Results(), usual);

    // Single precision, rounding up.
    SetX87(_FPU_SINGLE, _FPU_RC_UP);
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    EXPECT_EQ(Results(), usual);

    calculation::SetFloatingPointMode();
}

TEST(FloatingPointMode, RestoresExtendedPrecisionRoundToNearest) {
    // Single precision, rounding up, overflow and invalid traps enabled. Flags
    // left by earlier tests in this process are cleared first, or unmasking
    // would trap at once.
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_UPWARD);
    fpu_control_t cw =
        _FPU_SINGLE | _FPU_RC_UP | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(cw);

    calculation::SetFloatingPointMode();

    _FPU_GETCW(cw);
    EXPECT_EQ(cw & 0x300, _FPU_EXTENDED);
    EXPECT_EQ(cw & 0xC00, _FPU_RC_NEAREST);
    EXPECT_EQ(cw & 0x3F, 0x3F) << "all x87 exceptions masked";
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(_mm_getcsr() & 0x6000u, 0u) << "SSE rounds to nearest";

    // The 64-bit significand is really in use: 1 + 2^-63 survives.
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-63L;
    EXPECT_NE(one + tiny, one);
    // And the ties of the documented cases come out even.
    EXPECT_EQ(calculation::CalculateTyreHeight("185", "65", "10"), "496");
    EXPECT_EQ(calculation::CalculateTyreHeight("235", "75", "15"), "736");
    // Overflow is detected, not trapped.
    EXPECT_THROW(calculation::CalculateTyreHeight("1E2500", "1E2500", "0"), calculation::EOverflow);
}

}  // namespace
