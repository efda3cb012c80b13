// SetFloatingPointMode puts both units back into the calculation's mode from
// whatever state they were left in.

#include <gtest/gtest.h>

#include <cfenv>
#include <fpu_control.h>
#include <xmmintrin.h>

#include "calculation/errors.h"
#include "calculation/float_mode.h"
#include "calculation/tyre_height.h"

namespace {

TEST(FloatingPointMode, RestoresExtendedPrecisionRoundToNearest) {
    // Single precision, rounding up, overflow and invalid traps enabled. Flags
    // left by earlier tests in this process are cleared first, or unmasking
    // would trap at once.
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_UPWARD);
    fpu_control_t cw = _FPU_SINGLE | _FPU_RC_UP | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_UM |
                       _FPU_MASK_PM;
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
