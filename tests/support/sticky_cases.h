#pragma once
// Cases of one shape that random operands and midpoint texts almost never
// produce: the exact result's first bit below the kept 64 is a one followed by
// a long run of zeros, with a single one far below it (or the mirror image: a
// zero, a run of ones, a single zero), often at the last bit an operation keeps
// before it folds the rest into a sticky bit. A rounding step that loses or
// misplaces that one bit turns a value above the tie into a tie (which goes to
// even) or one below it into one above.
//
// Built by modular arithmetic from fixed seeds, so every run and every build
// machine produces the same cases. Values are raw bit images and texts: the
// x87 host tests, the exact-reference tests and the vectors generator all use
// them, and none of them may depend on the core. Needs unsigned __int128 (the
// users run on x86-64 hosts).

#include <cstdint>
#include <string>
#include <vector>

#include "split_mix.h"

namespace testing_support {

struct RawExtended {
    std::uint16_t signAndExponent;
    std::uint64_t significand;
};

struct RawOperation {
    char op;  // '*', '/', '+' or '-'
    RawExtended a;
    RawExtended b;
};

namespace sticky_detail {

__extension__ typedef unsigned __int128 Wide;

using Random = SplitMix64;

// The inverse of an odd x modulo 2^128 (Newton's iteration doubles the
// correct low bits each step); reduce it for any smaller power of two.
inline Wide InverseOdd(Wide x) {
    Wide y = x;  // right to 3 bits
    for (int i = 0; i < 6; ++i) y *= 2 - x * y;
    return y;
}

inline Wide LowBits(Wide x, int n) { return n >= 128 ? x : x & ((Wide{1} << n) - 1); }

inline std::string Decimal(Wide v) {
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return s;
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

}  // namespace sticky_detail

// Sums and differences whose smaller operand's last bit lies 62 to 130 bits
// below the larger one's: a one at the bottom of a shifted significand (an
// exact power of two, all ones, one and a half) against a run of zeros, with
// either sign; products whose low 64 bits are 2^63 +- 2^j; quotients a hair
// above or below a midpoint. Results near 1, near the subnormals (products
// and quotients) and at the overflow threshold.
inline std::vector<RawOperation> StickyOperations() {
    using namespace sticky_detail;
    Random r(6502);
    std::vector<RawOperation> cases;
    auto sign = [&r] { return static_cast<std::uint16_t>(r.Below(2) ? 0x8000 : 0); };
    // Every biased exponent here lies in 1 .. 7FFE: the operands are normal.
    auto with = [](std::uint16_t signBit, int biased, std::uint64_t significand) {
        return RawExtended{static_cast<std::uint16_t>(signBit | biased), significand};
    };

    const int centres[] = {0x3FFF, 0x0088, 0x7FFB};
    const std::uint64_t larger[] = {kTop, kTop | 1, ~std::uint64_t{0}, kTop | (kTop >> 1),
                                    0 /* random */};
    const std::uint64_t smaller[] = {kTop | 1, kTop, ~std::uint64_t{0}, kTop | (kTop >> 1) | 1,
                                     kTop | 3};
    for (const int centre : centres) {
        for (const std::uint64_t chosen : larger) {
            for (const std::uint64_t mb : smaller) {
                for (int distance = 62; distance <= 130; ++distance) {
                    const std::uint64_t ma = chosen != 0 ? chosen : r.Next() | kTop;
                    const int ea = centre - 3 + r.Below(4);
                    for (const char op : {'+', '-'}) {
                        for (const std::uint16_t bSign :
                             {std::uint16_t{0}, std::uint16_t{0x8000}}) {
                            const RawExtended big = with(r.Below(4) == 0 ? 0x8000 : 0, ea, ma);
                            const RawExtended small = with(bSign, ea - distance, mb);
                            // Now and then the larger operand second.
                            if (r.Below(4) == 0) {
                                cases.push_back({op, small, big});
                            } else {
                                cases.push_back({op, big, small});
                            }
                        }
                    }
                }
            }
        }
    }

    // The biased exponent a product or quotient should land near: around 1,
    // from the subnormals (down to 70 below) to just above the smallest
    // normal, and the top of the range, past it now and then.
    auto target = [&r](int centre) {
        if (centre == 0x0088) return r.Below(76) - 70;
        if (centre == 0x7FFB) return 0x7FFC + r.Below(3);
        return 0x3FFF - 2 + r.Below(5);
    };

    // Products: mb odd, ma = T / mb modulo 2^64 for a tail T = 2^63 +- 2^j,
    // kept when ma is normalised and the product has its top bit at 127 (so
    // T is exactly the part below the kept 64 bits).
    for (const int centre : centres) {
        for (int j = 0; j < 63; ++j) {
            for (const bool above : {true, false}) {
                const Wide tail =
                    above ? kTop + (std::uint64_t{1} << j) : kTop - (std::uint64_t{1} << j);
                for (int tries = 0; tries < 200; ++tries) {
                    const std::uint64_t mb = r.Next() | kTop | 1;
                    const auto ma = static_cast<std::uint64_t>(tail * InverseOdd(mb));
                    if ((ma & kTop) == 0 || (static_cast<Wide>(ma) * mb) >> 127 == 0) continue;
                    // ea + eb + 1 - bias is the product's biased exponent.
                    const int sum = target(centre) + 0x3FFF - 1;
                    const int ea = sum / 2 - 1 + r.Below(3);
                    const int eb = sum - ea;
                    cases.push_back({'*', with(sign(), ea, ma), with(sign(), eb, mb)});
                    break;
                }
            }
        }
    }

    // Quotients: with C = 2^64 + c odd (the quotient's 64 kept bits and its
    // rounding bit, a one), a small odd s and mb * c = s modulo 2^64, the
    // integer ma = (mb * C - s) / 2^64 gives ma / mb = C / 2^64 - s / (mb * 2^64):
    // just below the midpoint for s > 0, just above it for s < 0. Half of it,
    // (mb * C - s) / 2^65 when that is an integer, does the same in (1/2, 1).
    for (const int centre : centres) {
        for (int k = 0; k < 240; ++k) {
            const bool half = k % 2 != 0;
            const std::int64_t s = (k / 2 % 2 ? 1 : -1) * (2 * (k / 4 % 8) + 1);
            const auto sWide = static_cast<Wide>(static_cast<std::uint64_t>(s < 0 ? -s : s));
            for (int tries = 0; tries < 400; ++tries) {
                const std::uint64_t mb = r.Next() | kTop | 1;
                const auto c =
                    static_cast<std::uint64_t>((s < 0 ? 0 - sWide : sWide) * InverseOdd(mb));
                const Wide product = static_cast<Wide>(mb) * c;
                if (s > 0 ? product < sWide : product + sWide < product) continue;  // would wrap
                const Wide x = s > 0 ? product - sWide : product + sWide;  // a multiple of 2^64
                Wide ma = Wide{mb} + (x >> 64);
                if (half) {
                    if (ma % 2 != 0) continue;
                    ma /= 2;
                }
                if (ma >> 64 != 0 || (ma >> 63) == 0) continue;
                // ea - eb + bias is the biased exponent of a quotient in
                // [1, 2); one less in (1/2, 1).
                const int t = target(centre) - 0x3FFF + (half ? 1 : 0);
                const int ea = 0x3FFF + t / 2 - 1 + r.Below(3);
                cases.push_back({'/', with(sign(), ea, static_cast<std::uint64_t>(ma)),
                                 with(sign(), ea - t, mb)});
                break;
            }
        }
    }
    return cases;
}

// floor(2^n / p) for 0 < p < 2^64, and whether the division is exact; 2^127
// for any larger quotient.
inline sticky_detail::Wide PowerOfTwoOver(int n, sticky_detail::Wide p, bool& exact) {
    sticky_detail::Wide q = 0, rest = 1;
    for (int k = 0; k < n; ++k) {
        if (q >> 126 != 0) {
            exact = false;
            return sticky_detail::Wide{1} << 127;
        }
        q *= 2, rest *= 2;
        if (rest >= p) rest -= p, ++q;
    }
    exact = rest == 0;
    return q;
}

// Texts of 20 to 38 digits with an exponent of 1 to 27, the middle path of
// TextToReal: d * 10^e = (d * 5^e) * 2^e, with d chosen modulo 2^(m+1), m the
// bit below the 64 kept of d * 5^e, so that d * 5^e ends in 2^m +- 2^j: the
// single bit j anywhere below, the last bit and the last one the path keeps
// in 128 bits among them. Written plain ("<digits>E<e>") or with a point.
inline std::vector<std::string> StickyMiddlePathTexts() {
    using namespace sticky_detail;
    Random r(3838);
    std::vector<std::string> texts;
    const Wide min = static_cast<Wide>(10000000000000000000ull);  // 10^19
    const Wide max = min * min;                                   // 10^38
    for (int e = 1; e <= 27; ++e) {
        Wide pow5 = 1;
        for (int k = 0; k < e; ++k) pow5 *= 5;
        const Wide inverse = InverseOdd(pow5);
        for (int length = 66; length <= 190; ++length) {
            // d with d * 5^e in [2^(length-1), 2^length) and 10^19 <= d < 10^38.
            bool exact = false;
            Wide low = PowerOfTwoOver(length - 1, pow5, exact);
            if (!exact) ++low;
            Wide high = PowerOfTwoOver(length, pow5, exact);
            if (exact) --high;
            if (low < min) low = min;
            if (high >= max) high = max - 1;
            if (low > high) continue;

            const int m = length - 65;
            const int cut = length > 128 ? length - 128 : 0;  // bits below the middle path's 128
            const int js[] = {0, 1, cut - 1, cut, cut + 1, r.Below(m), m - 1};
            for (const int j : js) {
                if (j < 0 || j >= m) continue;
                for (const bool above : {true, false}) {
                    const Wide modulus = Wide{1} << (m + 1);
                    const Wide tail =
                        above ? (Wide{1} << m) + (Wide{1} << j) : (Wide{1} << m) - (Wide{1} << j);
                    const Wide d0 = LowBits(tail * inverse, m + 1);
                    if (high < d0) continue;
                    const Wide first = low <= d0 ? 0 : (low - d0 + modulus - 1) / modulus;
                    const Wide last = (high - d0) / modulus;
                    if (first > last) continue;
                    const Wide span = last - first + 1;
                    const Wide pick =
                        first + ((static_cast<Wide>(r.Next()) << 64) | r.Next()) % span;
                    const std::string digits = Decimal(d0 + pick * modulus);
                    std::string text = digits + (r.Below(2) ? "E" : "e") + std::to_string(e);
                    if (r.Below(3) == 0) {
                        // d.ddd...E(e + digits after the point): the same value.
                        const int point = 1 + r.Below(static_cast<int>(digits.size()) - 1);
                        const int shifted = e + static_cast<int>(digits.size()) - point;
                        text = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                               digits.substr(static_cast<std::size_t>(point)) + "E" +
                               std::to_string(shifted);
                    }
                    texts.push_back(text);
                }
            }
        }
    }
    return texts;
}

}  // namespace testing_support
