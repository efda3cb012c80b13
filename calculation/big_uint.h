#pragma once
// A fixed-capacity unsigned big integer for the exact conversions.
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

namespace calculation::detail {

__extension__ typedef unsigned __int128 Uint128;

class BigUint {
public:
    static constexpr int kLimbs = 1280;  // 40,960 bits

    BigUint() = default;
    // Only the limbs in use are copied (and ever read).
    BigUint(const BigUint& other) : size_(other.size_) {
        std::copy(other.limbs_, other.limbs_ + other.size_, limbs_);
    }
    BigUint& operator=(const BigUint& other) {
        size_ = other.size_;
        std::copy(other.limbs_, other.limbs_ + other.size_, limbs_);
        return *this;
    }
    explicit BigUint(std::uint64_t v) {
        limbs_[0] = static_cast<std::uint32_t>(v);
        limbs_[1] = static_cast<std::uint32_t>(v >> 32);
        size_ = limbs_[1] != 0 ? 2 : (limbs_[0] != 0 ? 1 : 0);
    }

    bool IsZero() const { return size_ == 0; }

    // this = this * m + a
    void MulAdd(std::uint32_t m, std::uint32_t a) {
        std::uint64_t carry = a;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t t = std::uint64_t{limbs_[i]} * m + carry;
            limbs_[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) Push(static_cast<std::uint32_t>(carry));
    }

    void MulPow5(std::int64_t n) {
        constexpr std::uint32_t kPow5_13 = 1220703125u;  // largest power of 5 in 32 bits
        for (; n >= 13; n -= 13) MulAdd(kPow5_13, 0);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        if (rest != 1) MulAdd(rest, 0);
    }

    void ShiftLeft(std::int64_t bits) {
        if (size_ == 0 || bits == 0) return;
        const int words = static_cast<int>(bits / 32);
        const int shift = static_cast<int>(bits % 32);
        const int newSize = size_ + words + 1;
        if (newSize > kLimbs) std::abort();
        limbs_[newSize - 1] = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t v = std::uint64_t{limbs_[i]} << shift;
            limbs_[i + words + 1] |= static_cast<std::uint32_t>(v >> 32);
            limbs_[i + words] = static_cast<std::uint32_t>(v);
        }
        for (int i = 0; i < words; ++i) limbs_[i] = 0;
        size_ = newSize;
        Trim();
    }

    void ShiftRight1() {
        for (int i = 0; i < size_; ++i) {
            const std::uint32_t next = i + 1 < size_ ? limbs_[i + 1] : 0;
            limbs_[i] = (limbs_[i] >> 1) | (next << 31);
        }
        Trim();
    }

    std::int64_t BitLength() const {
        if (size_ == 0) return 0;
        return std::int64_t{size_ - 1} * 32 + (32 - __builtin_clz(limbs_[size_ - 1]));
    }

    // Bits [from, from + count) as an integer (count <= 128), and whether any
    // bit below `from` is set.
    Uint128 Bits(std::int64_t from, int count, bool& lowerNonzero) const {
        Uint128 r = 0;
        for (int i = count - 1; i >= 0; --i) r = (r << 1) | Bit(from + i);
        lowerNonzero = false;
        const std::int64_t fullWords = from / 32;
        for (std::int64_t i = 0; i < fullWords && i < size_; ++i)
            if (limbs_[i] != 0) lowerNonzero = true;
        for (std::int64_t b = fullWords * 32; b < from; ++b)
            if (Bit(b) != 0) lowerNonzero = true;
        return r;
    }

    friend int Compare(const BigUint& a, const BigUint& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

    // this -= b, where b <= this.
    void Subtract(const BigUint& b) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t t = std::int64_t{limbs_[i]} - borrow -
                             (i < b.size_ ? std::int64_t{b.limbs_[i]} : 0);
            borrow = t < 0 ? 1 : 0;
            if (t < 0) t += std::int64_t{1} << 32;
            limbs_[i] = static_cast<std::uint32_t>(t);
        }
        Trim();
    }

private:
    std::uint32_t Bit(std::int64_t b) const {
        const std::int64_t word = b / 32;
        if (word >= size_) return 0;
        return (limbs_[word] >> (b % 32)) & 1u;
    }
    void Push(std::uint32_t v) {
        if (size_ >= kLimbs) std::abort();
        limbs_[size_++] = v;
    }
    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    }

    std::uint32_t limbs_[kLimbs];
    int size_ = 0;
};

// floor(num / den) for a quotient known to be below 2^quotientBits
// (quotientBits <= 128); num is left holding the remainder.
inline Uint128 DivideSmallQuotient(BigUint& num, const BigUint& den, int quotientBits) {
    BigUint shifted = den;
    shifted.ShiftLeft(quotientBits - 1);
    Uint128 q = 0;
    for (int i = quotientBits - 1; i >= 0; --i) {
        if (Compare(num, shifted) >= 0) {
            num.Subtract(shifted);
            q |= Uint128{1} << i;
        }
        if (i > 0) shifted.ShiftRight1();
    }
    return q;
}

}  // namespace calculation::detail
