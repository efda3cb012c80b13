#pragma once
// The box-number grammar of number_text.h in pieces: blanks, the sign, a run
// of digits, the separator, the exponent, and ScanParts, which reads a whole
// text with them in the grammar's order. Both readers of a text start with
// ScanParts: the short path (short_path.cpp) and the general scan
// (scanner.cpp). So they accept the same texts and read the same digits by
// construction; they differ only in what they do with the digits after.
// Inline, so each reader's copy keeps only what that reader uses.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "digits.h"

namespace calculation::detail {

// The significant digits of a text (leading zeros skipped): the first 19 in
// head, the next 19 in tail, the rest only counted.
struct Mantissa {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::int64_t headCount = 0;
    std::int64_t tailCount = 0;
    std::int64_t uncollected = 0;
};

// Appends the digits from p on to value until count reaches 19 or a
// non-digit comes; returns where it stopped. Eight at a time only when eight
// may fit: box texts are mostly shorter.
[[gnu::always_inline]] inline const char* CollectDigits(const char* p, const char* end,
                                                        std::uint64_t& value, std::int64_t& count) {
    const std::ptrdiff_t room = 19 - count;
    const char* const stop = end - p < room ? end : p + room;
    const char* const start = p;
    std::uint64_t eight;
    while (stop - p >= 8 && EightDigits(p, eight)) {
        value = value * 100000000ull + eight;
        p += 8;
    }
    for (; p != stop; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    count += p - start;
    return p;
}

// digit*: one run (the integer or the fraction digits) into m; returns where
// it ends. Before head is full a run can only stop at a non-digit or the end.
[[gnu::always_inline]] inline const char* TakeDigits(const char* p, const char* end, Mantissa& m) {
    if (m.headCount == 0 && p != end && *p == '0')
        [[unlikely]] {  // leading zeros, rare in the boxes
        while (p != end && *p == '0') ++p;
    }
    p = CollectDigits(p, end, m.head, m.headCount);
    if (m.headCount == 19) {
        p = CollectDigits(p, end, m.tail, m.tailCount);
        if (p != end && IsDigit(*p)) {  // past 38 digits: counted only
            const char* const rest = p;
            std::uint64_t ignored;
            while (end - p >= 8 && EightDigits(p, ignored)) p += 8;
            while (p != end && IsDigit(*p)) ++p;
            m.uncollected += p - rest;
        }
    }
    return p;
}

// ' '*
[[gnu::always_inline]] inline const char* SkipBlanks(const char* p, const char* end) {
    while (p != end && *p == ' ') ++p;
    return p;
}

// SEP: the separator's whole text (one to four bytes) at p.
[[gnu::always_inline]] inline bool AtSeparator(const char* p, const char* end,
                                               std::string_view separator) {
    if (separator.size() == 1) return p != end && *p == separator[0];
    return !separator.empty() && static_cast<std::size_t>(end - p) >= separator.size() &&
           std::memcmp(p, separator.data(), separator.size()) == 0;
}

// ([Ee] [+-]? digit*)?: digits are taken only while the exponent read so far
// is below 500, so it stays below 5000 (a digit left over then rejects the
// text). p itself when no exponent starts there.
[[gnu::always_inline]] inline const char* TakeExponent(const char* p, const char* end,
                                                       std::int64_t& exponent) {
    if (p == end || (*p != 'E' && *p != 'e')) {
        exponent = 0;
        return p;
    }
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    std::int64_t value = 0;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9 || value >= 500) break;  // at 500 the next digit is not taken
        value = value * 10 + digit;
    }
    exponent = negative ? -value : value;
    return p;
}

// Reads a text by the grammar
//   ' '* [+-]? digit* (SEP digit*)? ([Ee] [+-]? digit*)? ' '*
// with at least one digit or the separator after the sign, and hands what it
// says to `accepted` (whose result is returned): the sign, the mantissa, the
// integer and fraction digits as written, and the exponent as written (the
// value is the digits times 10^(exponent - fraction digits)). Returns
// `rejected` when the text breaks the grammar. A callback with plain values,
// not a filled-in struct: GCC keeps them in registers (a struct cost the
// short path a nanosecond on "205").
template <typename Accepted, typename Result>
[[gnu::always_inline]] inline Result ScanParts(std::string_view text, std::string_view separator,
                                               Result rejected, Accepted accepted) {
    const char* p = text.data();
    const char* const end = p + text.size();
    p = SkipBlanks(p, end);
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    Mantissa m;
    const char* const integerStart = p;
    p = TakeDigits(p, end, m);
    const std::string_view integerDigits(integerStart, static_cast<std::size_t>(p - integerStart));
    std::string_view fractionDigits;
    bool tookSomething = p != integerStart;
    if (AtSeparator(p, end, separator)) {
        p += separator.size();
        tookSomething = true;
        const char* const fractionStart = p;
        p = TakeDigits(p, end, m);
        fractionDigits = {fractionStart, static_cast<std::size_t>(p - fractionStart)};
    }
    if (!tookSomething) return rejected;
    std::int64_t exponent;
    p = TakeExponent(p, end, exponent);
    if (SkipBlanks(p, end) != end) return rejected;
    return accepted(negative, m, integerDigits, fractionDigits, exponent);
}

}  // namespace calculation::detail
