#pragma once
// The operators' fast paths: both operands normal (biased exponent 1..7FFE,
// integer bit set) and a normal result whose exponent leaves room for a carry
// out of the rounding. That is every step of a usual calculation. Anything
// else goes to the general operations of extended.cpp, which start over.
// Included by extended.h. The rounding decision and the division of
// significands are written here and the general operations use them too;
// operator/ writes the division's steps out once more, for speed, and says
// why the two agree.

#include <cstdint>
#include <utility>

#include "calculation/extended.h"
#include "calculation/wide_uint.h"

namespace calculation {

namespace detail {

// Biased exponent 1..7FFE with the integer bit set, for both.
inline bool BothNormal(std::uint64_t ea, std::uint64_t eb, std::uint64_t ma, std::uint64_t mb) {
    return ea - 1 < 0x7FFE && eb - 1 < 0x7FFE && ((ma & mb) >> 63) != 0;
}

// The biased exponents a fast result may have before rounding: a carry out
// of the significand still gives a finite value.
inline bool FastExponent(std::int64_t e) { return e >= 1 && e <= 0x7FFD; }

// The rounding of every Extended result, fast path or not: `kept`, the 64
// bits that stay, plus the part below them, given as its top bit and whether
// anything lies under that, to nearest, ties to the even kept value. The
// rounded 64 bits, and a carry of 1 when they overflowed (all ones rounded
// up): the value is then 2^64, the integer bit alone one binade up.
struct Rounded {
    std::uint64_t significand;
    std::uint64_t carry;  // 0 or 1
};

inline Rounded RoundToNearestEven(std::uint64_t kept, bool roundBit, bool sticky) {
    const std::uint64_t up = (roundBit && (sticky || (kept & 1) != 0)) ? 1 : 0;
    const std::uint64_t rounded = kept + up;
    return {rounded, rounded < kept ? 1u : 0u};
}

// A fast path's result: kept has its integer bit set and e passed
// FastExponent, so the value is normal before and after rounding, and for
// such a value RoundToExtended (extended_rounding.h) does exactly this:
// RoundToNearestEven on the leading 64 bits, a carry moving to the next
// binade, which is still finite.
inline Extended RoundFast(std::uint64_t sign, std::int64_t e, std::uint64_t kept, bool roundBit,
                          bool sticky) {
    const Rounded r = RoundToNearestEven(kept, roundBit, sticky);
    return Extended::FromBits(
        static_cast<std::uint16_t>(sign | static_cast<std::uint64_t>(e + r.carry)),
        r.significand | (r.carry << 63));
}

// ma / mb for two significands with bit 63 set, a value in (1/2, 2), from one
// 128 / 64 division: its leading 64 bits, the next bit, whether anything lies
// below that, and whether the value is below 1 (its leading bit then worth
// 1/2, not 1). DivideGeneral divides here; operator/ writes the same steps
// out (see there).
struct SignificandQuotient {
    std::uint64_t kept;
    bool roundBit;
    bool sticky;
    bool belowOne;
};

inline SignificandQuotient DivideSignificands(std::uint64_t ma, std::uint64_t mb) {
    const bool one = ma >= mb;
    std::uint64_t remainder = 0;
    const std::uint64_t q = DivideWide(one ? ma - mb : ma, 0, mb, remainder);
    // 1.q: q's 64 bits follow the leading one, the last of them rounds.
    if (one) return {Extended::kIntegerBit | (q >> 1), (q & 1) != 0, remainder != 0, false};
    // 0.q, q's top bit set: the next bit is 2 * remainder >= mb.
    const std::uint64_t rest = mb - remainder;
    return {q, remainder >= rest, remainder != 0 && remainder != rest, true};
}

}  // namespace detail

inline Extended operator*(Extended a, Extended b) {
    const std::uint64_t ea = a.SignAndExponent() & 0x7FFFu, eb = b.SignAndExponent() & 0x7FFFu;
    const std::uint64_t ma = a.Significand(), mb = b.Significand();
    if (detail::BothNormal(ea, eb, ma, mb)) {
        // The product lies in [2^126, 2^128): one shift puts its top bit at 127.
        const detail::U128 p = detail::MultiplyWide(ma, mb);
        const std::uint64_t top = p.high >> 63;
        const std::uint64_t high = top != 0 ? p.high : (p.high << 1) | (p.low >> 63);
        const std::uint64_t low = top != 0 ? p.low : p.low << 1;
        const std::int64_t e = static_cast<std::int64_t>(ea + eb + top) - Extended::kExponentBias;
        if (detail::FastExponent(e)) {
            const std::uint64_t sign = (a.SignAndExponent() ^ b.SignAndExponent()) & 0x8000u;
            return detail::RoundFast(sign, e, high, (low >> 63) != 0, (low << 1) != 0);
        }
    }
    return detail::MultiplyGeneral(a, b);
}

inline Extended operator/(Extended a, Extended b) {
    const std::uint64_t ea = a.SignAndExponent() & 0x7FFFu, eb = b.SignAndExponent() & 0x7FFFu;
    const std::uint64_t ma = a.Significand(), mb = b.Significand();
    if (detail::BothNormal(ea, eb, ma, mb)) {
        // DivideSignificands' steps, the same bits, written out so that each
        // of its two cases ends in its own RoundFast: through the struct a
        // calculation took 5 to 8% longer in the benchmark (GCC 12). Taken:
        // both operands normal and a quotient exponent FastExponent accepts;
        // for those DivideGeneral rounds the same bits with RoundToExtended,
        // which is RoundFast there (see RoundFast). The x87 tests run both
        // on every operand pair.
        const bool one = ma >= mb;
        std::uint64_t remainder = 0;
        const std::uint64_t q = detail::DivideWide(one ? ma - mb : ma, 0, mb, remainder);
        const std::int64_t e = static_cast<std::int64_t>(ea) - static_cast<std::int64_t>(eb) +
                               Extended::kExponentBias - (one ? 0 : 1);
        if (detail::FastExponent(e)) {
            const std::uint64_t sign = (a.SignAndExponent() ^ b.SignAndExponent()) & 0x8000u;
            if (one)
                return detail::RoundFast(sign, e, Extended::kIntegerBit | (q >> 1), (q & 1) != 0,
                                         remainder != 0);
            const std::uint64_t rest = mb - remainder;
            return detail::RoundFast(sign, e, q, remainder >= rest,
                                     remainder != 0 && remainder != rest);
        }
    }
    return detail::DivideGeneral(a, b);
}

namespace detail {

// Same signs: the larger exponent's significand plus the other one shifted
// right by the difference (below 64), with the shifted-out word as guard bits.
inline bool AddSameSignFast(Extended a, Extended b, Extended& result) {
    std::uint64_t ea = a.SignAndExponent() & 0x7FFFu, eb = b.SignAndExponent() & 0x7FFFu;
    std::uint64_t ma = a.Significand(), mb = b.Significand();
    if (!BothNormal(ea, eb, ma, mb)) return false;
    if (ea < eb) {
        std::swap(ea, eb);
        std::swap(ma, mb);
    }
    const std::uint64_t distance = ea - eb;
    if (distance >= 64) return false;
    const std::uint64_t smallHigh = mb >> distance;
    const std::uint64_t smallLow = (mb << 1) << (63 - distance);  // 0 when distance is 0
    const std::uint64_t sum = ma + smallHigh;
    const std::uint64_t sign = a.SignAndExponent() & 0x8000u;
    if (sum >= ma) {
        const std::int64_t e = static_cast<std::int64_t>(ea);
        if (!FastExponent(e)) return false;
        result = RoundFast(sign, e, sum, (smallLow >> 63) != 0, (smallLow << 1) != 0);
    } else {
        // Carried out of 64 bits: one bit more, the sum's last bit rounds.
        const std::int64_t e = static_cast<std::int64_t>(ea) + 1;
        if (!FastExponent(e)) return false;
        result =
            RoundFast(sign, e, (sum >> 1) | Extended::kIntegerBit, (sum & 1) != 0, smallLow != 0);
    }
    return true;
}

}  // namespace detail

inline Extended operator+(Extended a, Extended b) {
    Extended result;
    if (((a.SignAndExponent() ^ b.SignAndExponent()) & 0x8000u) == 0 &&
        detail::AddSameSignFast(a, b, result))
        return result;
    return detail::AddGeneral(a, b);
}

inline Extended operator-(Extended a, Extended b) {
    Extended result;
    if (((a.SignAndExponent() ^ b.SignAndExponent()) & 0x8000u) != 0 &&
        detail::AddSameSignFast(a, -b, result))
        return result;
    return detail::SubtractGeneral(a, b);
}

}  // namespace calculation
