// TextToReal is exactly rounded: checked on halfway points written out in
// full (GNU MPFR gives the exact decimal expansions), on the range limits and
// against the independent reference on generated texts. Host only.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <iterator>
#include <random>
#include <string>

#include "calculation/errors.h"
#include "calculation/number_text.h"
#include "extended_hex.h"
#include "reference_number.h"

namespace {

using testing_support::ExtendedHex;

std::optional<long double> Core(const std::string& text) {
    try {
        return calculation::TextToReal(text).ToLongDouble();
    } catch (const calculation::EConvertError&) {
        return std::nullopt;
    }
}

std::string Hex(const std::optional<long double>& x) { return x ? ExtendedHex(*x) : "ERR"; }

bool SignificandIsEven(long double x) {
    std::uint64_t significand;
    std::memcpy(&significand, &x, 8);
    return (significand & 1) == 0;
}

// An MPFR number wide enough to hold any extended value and the midpoint
// between two neighbours exactly.
class Exact {
public:
    Exact() { mpfr_init2(v_, 80); }
    ~Exact() { mpfr_clear(v_); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
    mpfr_ptr get() { return v_; }

    // The exact decimal expansion as "0.<digits>E<exponent>".
    std::string Decimal() {
        mpfr_exp_t exponent = 0;
        // 11,600 digits hold every value used here exactly.
        char* digits = mpfr_get_str(nullptr, &exponent, 10, 11600, v_, MPFR_RNDN);
        std::string s = digits;
        mpfr_free_str(digits);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        std::string sign;
        if (s[0] == '-') {
            sign = "-";
            s.erase(0, 1);
        }
        return sign + "0." + s + "E" + std::to_string(exponent);
    }

private:
    mpfr_t v_;
};

// The text just below a decimal "0.<digits>E<e>" whose last digit is nonzero:
// lower the last digit and append nines.
std::string JustBelow(std::string text) {
    const std::size_t e = text.find('E');
    std::string digits = text.substr(0, e);
    std::size_t i = digits.size() - 1;
    while (digits[i] == '0') digits[i--] = '9';
    --digits[i];
    return digits + "999999999999" + text.substr(e);
}

std::string JustAbove(const std::string& text, std::size_t zeros = 0) {
    const std::size_t e = text.find('E');
    return text.substr(0, e) + std::string(zeros, '0') + "1" + text.substr(e);
}

long double FromFields(std::uint16_t biasedExponent, std::uint64_t significand) {
    char hex[21];
    std::snprintf(hex, sizeof hex, "%04X%016llX", unsigned{biasedExponent},
                  static_cast<unsigned long long>(significand));
    return testing_support::ExtendedFromHex(hex).ToLongDouble();
}

class Exactness : public ::testing::Test {
protected:
    void SetUp() override {
        calculation::SetDecimalSeparator(".");
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }

    // Texts at, just above and just below the midpoint between x (finite,
    // nonnegative) and the next extended value up.
    void CheckMidpoint(long double x) {
        SCOPED_TRACE("x = " + ExtendedHex(x));
        const long double up = std::nextafter(x, HUGE_VALL);
        Exact mid;
        mpfr_set_ld(mid.get(), x, MPFR_RNDN);
        if (std::isinf(up)) {
            // Half an ulp of LDBL_MAX is 2^16319.
            Exact ulp;
            mpfr_set_ui_2exp(ulp.get(), 1, 16384 - 64 - 1, MPFR_RNDN);
            mpfr_add(mid.get(), mid.get(), ulp.get(), MPFR_RNDN);
        } else {
            Exact next;
            mpfr_set_ld(next.get(), up, MPFR_RNDN);
            mpfr_add(mid.get(), mid.get(), next.get(), MPFR_RNDN);
            mpfr_div_2ui(mid.get(), mid.get(), 1, MPFR_RNDN);
        }
        const std::string tie = mid.Decimal();
        const std::optional<long double> upValue =
            std::isinf(up) ? std::nullopt : std::optional<long double>(up);
        const std::optional<long double> even = SignificandIsEven(x) ? std::optional(x) : upValue;

        EXPECT_EQ(Hex(Core(tie)), Hex(even)) << "tie: " << tie.substr(0, 60);
        EXPECT_EQ(Hex(Core(JustAbove(tie))), Hex(upValue)) << "above";
        EXPECT_EQ(Hex(Core(JustBelow(tie))), Hex(x)) << "below";
        EXPECT_EQ(Hex(Core("-" + JustBelow(tie))), Hex(-x)) << "negative, below";
        // The deciding digit far beyond the kept ones.
        EXPECT_EQ(Hex(Core(JustAbove(tie, 20000))), Hex(upValue)) << "far above";
        // The reference agrees on the same texts.
        EXPECT_EQ(Hex(reference::TextToReal(tie, ".")), Hex(even));
        EXPECT_EQ(Hex(reference::TextToReal(JustBelow(tie), ".")), Hex(x));

        // x itself, written exactly and cut to 25 digits.
        Exact exact;
        mpfr_set_ld(exact.get(), x, MPFR_RNDN);
        const std::string full = exact.Decimal();
        if (x != 0) {
            EXPECT_EQ(Hex(Core(full)), Hex(x)) << "exact: " << full.substr(0, 60);
        }
        mpfr_exp_t e = 0;
        char* digits = mpfr_get_str(nullptr, &e, 10, 25, exact.get(), MPFR_RNDN);
        const std::string short25 = std::string("0.") + digits + "E" + std::to_string(e);
        mpfr_free_str(digits);
        EXPECT_EQ(Hex(Core(short25)), Hex(reference::TextToReal(short25, "."))) << short25;
    }
};

TEST_F(Exactness, MidpointsAtTheRangeLimits) {
    const long double cases[] = {
        0.0L,              // half the smallest subnormal
        FromFields(0, 1),  // smallest subnormal
        FromFields(0, 2),
        FromFields(0, 0x7FFFFFFFFFFFFFFFull),  // largest subnormal
        FromFields(1, 0x8000000000000000ull),  // smallest normal
        FromFields(1, 0xFFFFFFFFFFFFFFFFull),
        FromFields(2, 0x8000000000000001ull),
        FromFields(16383, 0x8000000000000000ull),  // 1
        FromFields(16383, 0xFFFFFFFFFFFFFFFFull),
        FromFields(16383 + 63, 0xFFFFFFFFFFFFFFFFull),  // 2^64 - 1
        FromFields(0x7FFE, 0xFFFFFFFFFFFFFFFEull),
        LDBL_MAX,  // midpoint to infinity overflows
    };
    for (long double x : cases) CheckMidpoint(x);
}

TEST_F(Exactness, MidpointsAcrossTheRange) {
    std::mt19937_64 random(20031);
    for (int i = 0; i < 150; ++i) {
        const auto biased = static_cast<std::uint16_t>(random() % 0x7FFF);
        std::uint64_t significand = random();
        if (biased != 0)
            significand |= 1ull << 63;
        else
            significand &= ~(1ull << 63);
        CheckMidpoint(FromFields(biased, significand));
    }
    // Where the short path ends: 19 digits and powers of ten up to 27.
    for (int i = 0; i < 100; ++i) {
        const auto biased = static_cast<std::uint16_t>(16383 - 100 + random() % 200);
        CheckMidpoint(FromFields(biased, random() | (1ull << 63)));
    }
}

TEST_F(Exactness, MidpointsWithTwentyToThirtyEightDigits) {
    // From 2^63 up the midpoints are written in 20 to about 40 digits: the
    // fixed-width middle path decides their ties.
    std::mt19937_64 random(38);
    for (int i = 0; i < 300; ++i) {
        const auto biased = static_cast<std::uint16_t>(16383 + 63 + random() % 64);
        CheckMidpoint(FromFields(biased, random() | (1ull << 63)));
    }
    // Their halves, quarters, ...: a fraction part and a negative exponent.
    for (int shift = 1; shift <= 27; ++shift) {
        const long double x =
            FromFields(static_cast<std::uint16_t>(16383 + 63 - shift), random() | (1ull << 63));
        CheckMidpoint(x);
    }
}

TEST_F(Exactness, OverflowAndUnderflowThresholds) {
    // LDBL_MAX is 0.118973149535723176502...E4933; half an ulp above it the
    // value rounds to infinity (the tie goes to the even, infinite side).
    Exact max;
    mpfr_set_ld(max.get(), LDBL_MAX, MPFR_RNDN);
    EXPECT_EQ(Hex(Core(max.Decimal())), ExtendedHex(LDBL_MAX));
    EXPECT_EQ(Core("1.18973149535723176502E4932"), LDBL_MAX);
    EXPECT_EQ(Core("1.18973149535723176508E4932"), std::nullopt);
    EXPECT_EQ(Core("-1.18973149535723176508E4932"), std::nullopt);

    // Half the smallest subnormal (2^-16446) ties to zero; a hair more gives it.
    EXPECT_EQ(Hex(Core("1.8E-4951")), ExtendedHex(0.0L));
    EXPECT_EQ(Hex(Core("1.9E-4951")), ExtendedHex(FromFields(0, 1)));
    EXPECT_EQ(Hex(Core("3.6451995318824746025E-4951")), ExtendedHex(FromFields(0, 1)));
    EXPECT_EQ(Hex(Core("-3.6E-4951")), ExtendedHex(-FromFields(0, 1)));
    EXPECT_EQ(Hex(Core("1E-4951")), ExtendedHex(0.0L));
    EXPECT_EQ(Hex(Core("1.82E-4951")), ExtendedHex(0.0L));
    EXPECT_EQ(Hex(Core("1.823E-4951")), ExtendedHex(FromFields(0, 1)));
    EXPECT_EQ(Hex(Core("0." + std::string(30000, '9') + "E-4951")),
              ExtendedHex(0.0L));  // just below 1E-4951
}

// Random texts of every shape: the core and the reference must agree on the
// verdict and on every bit.
TEST_F(Exactness, GeneratedTextsMatchTheReference) {
    std::mt19937_64 random(4932);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(10));
        return s;
    };
    const char* separators[] = {".", ",", "\xD9\xAB"};
    int accepted = 0;
    const int total = 6000;
    for (int i = 0; i < total; ++i) {
        const std::string sep = separators[pick(3)];
        calculation::SetDecimalSeparator(sep);
        std::string text(pick(3), ' ');
        if (pick(3) == 0) text += "+-"[pick(2)];
        const int lengthClass = pick(10);
        const int intDigits = lengthClass < 7 ? pick(21) : pick(400);
        const int fracDigits = lengthClass < 7 ? pick(21) : pick(400);
        if (pick(4) == 0) text += std::string(pick(30), '0');
        text += digits(intDigits);
        if (pick(4) != 0) text += sep + digits(fracDigits);
        if (pick(3) != 0) {
            text += "eE"[pick(2)];
            if (pick(2) == 0) text += "+-"[pick(2)];
            // Mostly moderate exponents, sometimes near the limits.
            const int range = pick(4) == 0 ? 5200 : 60;
            text += std::to_string(pick(range));
        }
        text += std::string(pick(3), ' ');
        if (pick(50) == 0)
            text.insert(static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1)), 1,
                        "x\t .,e5"[pick(7)]);

        const auto ref = reference::TextToReal(text, sep);
        ASSERT_EQ(Hex(Core(text)), Hex(ref)) << "text '" << text << "' separator '" << sep << "'";
        if (ref) ++accepted;
    }
    calculation::SetDecimalSeparator(".");
    // Both verdicts well represented.
    EXPECT_GT(accepted, total / 2);
    EXPECT_LT(accepted, total);
}

// Short strings of the grammar's own tokens, with separators that collide
// with them (a digit, a sign, the blank, "e"): the core and the reference
// scan them alike, and every rejection names the text.
TEST_F(Exactness, TokenSoupMatchesTheReference) {
    const char* separators[] = {".", ",", " ", "e",        "E",           "5",
                                "0", "+", "-", "\xD9\xAB", "\xE2\x80\xA4"};
    const char* tokens[] = {"0", "1",    "5",    "9",        " ",
                            "+", "-",    "e",    "E",        ".",
                            ",", "\xD9", "\xAB", "\xD9\xAB", "\xE2\x80\xA4",
                            "x", "\t",   "00",   "500",      "4999"};
    std::mt19937_64 random(66);
    int accepted = 0;
    const int total = 40000;
    for (int i = 0; i < total; ++i) {
        calculation::SetDecimalSeparator(separators[random() % std::size(separators)]);
        std::string text;
        for (int n = static_cast<int>(random() % 12); n > 0; --n)
            text += tokens[random() % std::size(tokens)];
        const auto ref = reference::TextToReal(text, calculation::DecimalSeparator());
        std::string got;
        try {
            got = ExtendedHex(calculation::TextToReal(text));
        } catch (const calculation::EConvertError& e) {
            got = "ERR";
            ASSERT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
        }
        ASSERT_EQ(got, Hex(ref)) << "text '" << text << "' separator '"
                                 << calculation::DecimalSeparator() << "'";
        if (ref) ++accepted;
    }
    calculation::SetDecimalSeparator(".");
    EXPECT_GT(accepted, total / 20);
}

}  // namespace
