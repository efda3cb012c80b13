#pragma once
// A fixed-capacity unsigned big integer for the exact conversions, in 64-bit
// limbs with portable arithmetic (wide_uint.h).
//
// The capacity covers the largest operand either conversion can build (about
// 38,600 bits: 11,600 decimal digits shifted against 5^16550), so nothing is
// allocated and the cost of one conversion is bounded whatever the text's
// length. Exceeding the capacity would be a bug in the callers' bounds, so it
// aborts rather than writing past the end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "calculation/wide_uint.h"

namespace calculation::detail {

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
            const U128 t = MultiplyWide(limbs_[i], m) + carry;
            limbs_[i] = t.low;
            carry = t.high;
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
        return std::int64_t{size_ - 1} * 64 + detail::BitLength(limbs_[size_ - 1]);
    }

    // Bits [from, from + count) as an integer (from >= 0, count <= 128), and
    // whether any bit below `from` is set.
    U128 Bits(std::int64_t from, int count, bool& lowerNonzero) const {
        const std::int64_t word = from / 64;
        const int offset = static_cast<int>(from % 64);
        const std::uint64_t w0 = Limb(word), w1 = Limb(word + 1), w2 = Limb(word + 2);
        U128 r = offset == 0 ? U128(w1, w0)
                             : U128((w1 >> offset) | (w2 << (64 - offset)),
                                    (w0 >> offset) | (w1 << (64 - offset)));
        if (count < 128) r = r & ((U128(1) << count) - 1);
        lowerNonzero = offset != 0 && (w0 & ((std::uint64_t{1} << offset) - 1)) != 0;
        for (std::int64_t i = 0; i < word && i < size_ && !lowerNonzero; ++i)
            lowerNonzero = limbs_[i] != 0;
        return r;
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
            const U128 p = (i < b.size_ ? MultiplyWide(b.limbs_[i], m) : U128()) + carry;
            carry = p.high;
            const std::uint64_t v = limbs_[i];
            const std::uint64_t d = v - p.low - borrow;
            borrow = (v < p.low || (v == p.low && borrow != 0)) ? 1 : 0;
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
// left holding the remainder. One schoolbook step: the quotient estimated
// from num's leading 128 bits over den's leading 64 (Knuth's estimate, at
// most 2 too large), then corrected exactly.
inline std::uint64_t DivideSmall64(BigUint& num, const BigUint& den) {
    bool ignored;
    const std::int64_t shift = den.BitLength() - 64;
    if (shift <= 0) {
        // den fits 64 bits, so num < 2^64 * den fits 128.
        const std::uint64_t d = den.Bits(0, 64, ignored).low;
        std::uint64_t remainder = 0;
        const U128 q = Divide(num.Bits(0, 128, ignored), d, remainder);
        if (q.high != 0) std::abort();  // the caller's bound on q was wrong
        num = BigUint(remainder);
        return q.low;
    }
    // Both cut at den's leading 64 bits: top has its bit 63 set, and the
    // bound on q keeps num's part below 2^64 * (top + 1).
    const std::uint64_t top = den.Bits(shift, 64, ignored).low;
    const U128 n = num.Bits(shift, 128, ignored);
    std::uint64_t q = ~std::uint64_t{0};
    if (n.high < top) {
        std::uint64_t remainder;
        q = DivideWide(n.high, n.low, top, remainder);
        if (q == 0) return 0;
    }
    BigUint product = den;
    product.MulAdd(q, 0);
    for (int corrections = 0; Compare(product, num) > 0; ++corrections) {
        if (corrections == 2) std::abort();  // the estimate is never off by more
        product.SubtractMultiple(den, 1);
        --q;
    }
    num.SubtractMultiple(product, 1);
    return q;
}

// The same for a quotient below 2^128, in two 64-bit steps.
inline U128 DivideSmallQuotient(BigUint& num, const BigUint& den) {
    BigUint shifted = den;
    shifted.ShiftLeft(64);
    const std::uint64_t high = DivideSmall64(num, shifted);
    const std::uint64_t low = DivideSmall64(num, den);
    return {high, low};
}

}  // namespace calculation::detail
