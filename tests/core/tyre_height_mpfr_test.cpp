// CalculateTyreHeight against a step-by-step model in GNU MPFR with a
// 64-bit significand. Host only.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <random>
#include <string>

#include "calculation/number_text.h"
#include "calculation/tyre_height.h"

namespace {

using calculation::CalculateTyreHeight;
using calculation::SetDecimalSeparator;

// The formula evaluated step by step with MPFR at 64 bits, round to nearest
// even; the values stay far inside the exponent range.
std::int64_t Model(const std::string& w, const std::string& p, const std::string& d) {
    mpfr_t t, u, x, c;
    mpfr_inits2(64, t, u, x, c, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(c, "25.6", 10, MPFR_RNDN);
    mpfr_set_str(t, d.c_str(), 10, MPFR_RNDN);
    mpfr_mul(t, t, c, MPFR_RNDN);
    mpfr_set_str(u, w.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(x, p.c_str(), 10, MPFR_RNDN);
    mpfr_mul(u, u, x, MPFR_RNDN);
    mpfr_div_ui(u, u, 100, MPFR_RNDN);
    mpfr_mul_ui(u, u, 2, MPFR_RNDN);
    mpfr_add(u, u, t, MPFR_RNDN);
    mpfr_rint(u, u, MPFR_RNDN);  // ties to even
    const auto h = static_cast<std::int64_t>(mpfr_get_sj(u, MPFR_RNDN));
    mpfr_clears(t, u, x, c, static_cast<mpfr_ptr>(nullptr));
    return h;
}

TEST(TyreHeight, EveryStepRoundedInExtendedPrecision) {
    SetDecimalSeparator(".");
    std::mt19937_64 random(2003);
    auto number = [&](int maxInt, int maxFrac) {
        std::string s = std::to_string(random() % static_cast<unsigned>(maxInt));
        const int frac = static_cast<int>(random() % static_cast<unsigned>(maxFrac + 1));
        if (frac > 0) {
            s += '.';
            for (int i = 0; i < frac; ++i) s += static_cast<char>('0' + random() % 10);
        }
        if (random() % 8 == 0) s = "-" + s;
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        // Box-like values, some with long fractions so the steps round.
        const std::string w = number(400, i % 3 == 0 ? 25 : 2);
        const std::string p = number(120, i % 3 == 1 ? 25 : 1);
        const std::string d = i % 50 == 0 ? "0.05859375" : number(30, i % 3 == 2 ? 25 : 1);
        SCOPED_TRACE(w + " " + p + " " + d);
        EXPECT_EQ(CalculateTyreHeight(w, p, d), std::to_string(Model(w, p, d)));
    }
}

}  // namespace
