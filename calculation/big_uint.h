#pragma once
// A fixed-capacity unsigned big integer for the exact conversions.
//
// The capacity covers the largest operand either conversion can build (about
// 38,600 bits: 11,600 decimal digits shifted against 5^16550), so nothing is
// allocated and the cost of one conversion is bounded whatever the text's
// length. Exceeding the capacity would be a bug in the callers' bounds, so it
// aborts rather than writing past the end.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace calculation::detail {

__extension__ typedef unsigned __int128 Uint128;

class BigUint {
public:
    static constexpr int kLimbs = 640;  // 40,960 bits

    BigUint() = default;
    explicit BigUint(std::uint64_t v) {
        limbs_[0] = v;
        size_ = v != 0 ? 1 : 0;
    }
    // Only the limbs in use are copied (and ever read).
    BigUint(const BigUint& other) : size_(other.size_) {
        std::copy(other.limbs_, other.limbs_ + other.size_, limbs_);
    }
    BigUint& operator=(const BigUint& other) {
        size_ = other.size_;
        std::copy(other.limbs_, other.limbs_ + other.size_, limbs_);
        return *this;
    }

    bool IsZero() const { return size_ == 0; }

    // this = this * m + a
    void MulAdd(std::uint64_t m, std::uint64_t a) {
        std::uint64_t carry = a;
        for (int i = 0; i < size_; ++i) {
            const Uint128 t = Uint128{limbs_[i]} * m + carry;
            limbs_[i] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        if (carry != 0) Push(carry);
    }

    void MulPow5(std::int64_t n) {
        constexpr std::uint64_t kPow5_27 = 7450580596923828125ull;  // largest power of 5 in 63 bits
        for (; n >= 27; n -= 27) MulAdd(kPow5_27, 0);
        std::uint64_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        if (rest != 1) MulAdd(rest, 0);
    }

    void ShiftLeft(std::int64_t bits) {
        if (size_ == 0 || bits == 0) return;
        const int words = static_cast<int>(bits / 64);
        const int shift = static_cast<int>(bits % 64);
        const int newSize = size_ + words + 1;
        if (newSize > kLimbs) std::abort();
        limbs_[newSize - 1] = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t v = limbs_[i];
            if (shift != 0) limbs_[i + words + 1] |= v >> (64 - shift);
            limbs_[i + words] = v << shift;
        }
        for (int i = 0; i < words; ++i) limbs_[i] = 0;
        size_ = newSize;
        Trim();
    }

    std::int64_t BitLength() const {
        if (size_ == 0) return 0;
        return std::int64_t{size_ - 1} * 64 + (64 - __builtin_clzll(limbs_[size_ - 1]));
    }

    // Bits [from, from + count) as an integer (count <= 128), and whether any
    // bit below `from` is set.
    Uint128 Bits(std::int64_t from, int count, bool& lowerNonzero) const {
        const std::int64_t word = from / 64;
        const int offset = static_cast<int>(from % 64);
        Uint128 r = 0;
        // Three words cover any 128 bits starting inside the first.
        for (int i = 2; i >= 0; --i) {
            const std::uint64_t w = Limb(word + i);
            if (i == 2) {
                r = offset == 0 ? 0 : Uint128{w} << (128 - offset);
            } else {
                r |= (Uint128{w} << (64 * i)) >> offset;
            }
        }
        if (count < 128) r &= (Uint128{1} << count) - 1;
        lowerNonzero = offset != 0 && (Limb(word) & ((std::uint64_t{1} << offset) - 1)) != 0;
        for (std::int64_t i = 0; i < word && i < size_ && !lowerNonzero; ++i)
            lowerNonzero = limbs_[i] != 0;
        return r;
    }

    // The value divided by 2^shift, from its top 64 bits only (so within a
    // factor 1 - 2^-63 of exact). The caller keeps the result below 2^16384.
    long double Scaled(std::int64_t shift) const {
        const std::int64_t length = BitLength();
        if (length == 0) return 0.0L;
        const std::int64_t from = length > 64 ? length - 64 : 0;
        bool ignored;
        const auto top = static_cast<std::uint64_t>(Bits(from, static_cast<int>(length - from), ignored));
        const std::int64_t e = from - shift;
        if (e < -1000) return 0.0L;  // negligible next to the divisor's 2^63
        return std::ldexp(static_cast<long double>(top), static_cast<int>(e));
    }

    friend int Compare(const BigUint& a, const BigUint& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

    // this -= b * m, where b * m <= this.
    void SubtractMultiple(const BigUint& b, std::uint64_t m) {
        std::uint64_t carry = 0;   // of the product
        std::uint64_t borrow = 0;  // of the subtraction
        for (int i = 0; i < size_; ++i) {
            const Uint128 p = (i < b.size_ ? Uint128{b.limbs_[i]} * m : 0) + carry;
            carry = static_cast<std::uint64_t>(p >> 64);
            const auto low = static_cast<std::uint64_t>(p);
            const std::uint64_t v = limbs_[i];
            const std::uint64_t d = v - low - borrow;
            borrow = (v < low || (v == low && borrow != 0)) ? 1 : 0;
            limbs_[i] = d;
        }
        Trim();
    }

private:
    std::uint64_t Limb(std::int64_t i) const { return i < size_ ? limbs_[i] : 0; }
    void Push(std::uint64_t v) {
        if (size_ >= kLimbs) std::abort();
        limbs_[size_++] = v;
    }
    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    }

    std::uint64_t limbs_[kLimbs];
    int size_ = 0;
};

// floor(num / den) for a quotient known to be below 2^64 (den != 0); num is
// left holding the remainder. The quotient is estimated in extended
// precision from the leading bits and then corrected exactly.
inline std::uint64_t DivideSmall64(BigUint& num, const BigUint& den) {
    // Both scaled so that den lies in [2^63, 2^64). Each round takes a step
    // safely below the estimated quotient (the margin holds even if the x87
    // unit were left at single precision or another rounding direction), so
    // the product never exceeds num, and leaves at most q * 2^-15 + 3 to find.
    const std::int64_t scale = den.BitLength() - 64;
    const long double divisor = den.Scaled(scale);
    std::uint64_t q = 0;
    for (int round = 0; round < 8; ++round) {
        const long double estimate = num.Scaled(scale) / divisor;
        const long double safe = estimate - estimate * 0x1p-16L - 2.0L;
        if (std::isnan(safe) || safe >= 0x1p64L) std::abort();  // the caller's bound on q was wrong
        if (safe < 1.0L) break;
        const auto step = static_cast<std::uint64_t>(safe);
        num.SubtractMultiple(den, step);
        q += step;
    }
    while (Compare(num, den) >= 0) {  // a few units at most
        num.SubtractMultiple(den, 1);
        ++q;
    }
    return q;
}

// The same for a quotient below 2^128, in two 64-bit steps.
inline Uint128 DivideSmallQuotient(BigUint& num, const BigUint& den) {
    BigUint shifted = den;
    shifted.ShiftLeft(64);
    const std::uint64_t high = DivideSmall64(num, shifted);
    const std::uint64_t low = DivideSmall64(num, den);
    return (Uint128{high} << 64) | low;
}

}  // namespace calculation::detail
