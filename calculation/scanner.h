#pragma once
// The general scan of a box text: the grammar of TextToReal (see
// number_text.h, read by grammar.h's ScanParts) for texts of any length, in
// one pass. It collects the first 38 significant digits as two 64-bit
// integers and only counts the rest, which the exact fallback reads again
// from the text.

#include <cstdint>
#include <string_view>

namespace calculation::detail {

struct ScannedNumber {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::uint64_t head = 0;        // first (up to) 19 significant digits
    std::int64_t headCount = 0;    // digits in head
    std::uint64_t tail = 0;        // the (up to) 19 after them
    std::int64_t tailCount = 0;    // digits in tail
    std::int64_t significant = 0;  // digits from the first nonzero one
    std::int64_t lastNonzero = 0;  // position of the last nonzero among them (1-based; 0: all zero)
    std::int64_t exponent10 = 0;   // value = digits * 10^exponent10
};

// False when the text breaks the grammar. `separator` is the decimal
// separator's whole text (one to four bytes).
bool Scan(std::string_view text, std::string_view separator, ScannedNumber& out);

}  // namespace calculation::detail
