#include "scanner.h"

#include <algorithm>

#include "digits.h"

namespace calculation::detail {

bool Scan(std::string_view text, std::string_view separator, ScannedNumber& out) {
    const std::size_t end = text.size();
    std::size_t i = 0;
    while (i < end && text[i] == ' ') ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        ++i;
    }

    // Significant digits go to head, then tail, then are only counted; the
    // position of the last nonzero one is found afterwards, from the end.
    // Locals, not members of `out`: stores through it could alias the text.
    std::uint64_t head = 0, tail = 0;
    std::int64_t headCount = 0, tailCount = 0, uncollected = 0;
    auto takeDigits = [&](std::size_t j) __attribute__((always_inline)) {
        if (headCount == 0) {
            while (j < end && text[j] == '0') ++j;  // leading zeros
        }
        // At most 19 digits each, with one bound check per digit.
        auto collect = [&](std::uint64_t& value, std::int64_t& count) __attribute__((always_inline)) {
            const std::size_t start = j;
            const std::size_t stop = std::min(end, j + static_cast<std::size_t>(19 - count));
            std::uint64_t eight;
            while (stop - j >= 8 && EightDigits(text.data() + j, eight)) {
                value = value * 100000000ull + eight;
                j += 8;
            }
            for (; j < stop && IsDigit(text[j]); ++j) value = value * 10 + static_cast<std::uint64_t>(text[j] - '0');
            count += static_cast<std::int64_t>(j - start);
        };
        collect(head, headCount);
        collect(tail, tailCount);
        const std::size_t restStart = j;
        std::uint64_t ignored;
        while (end - j >= 8 && EightDigits(text.data() + j, ignored)) j += 8;
        while (j < end && IsDigit(text[j])) ++j;
        uncollected += static_cast<std::int64_t>(j - restStart);
        return j;
    };

    const std::size_t integerStart = i;
    i = takeDigits(i);
    out.integerDigits = text.substr(integerStart, i - integerStart);
    bool tookSomething = i > integerStart;

    const bool atSeparator = separator.size() == 1
                                 ? i < end && text[i] == separator[0]
                                 : !separator.empty() && text.substr(i, separator.size()) == separator;
    if (atSeparator) {
        i += separator.size();
        tookSomething = true;
        const std::size_t fractionStart = i;
        i = takeDigits(i);
        out.fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    if (!tookSomething) return false;

    std::int64_t exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // Digits are taken only while the exponent so far is below 500.
        while (i < end && IsDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }

    while (i < end && text[i] == ' ') ++i;
    if (i != end) return false;

    out.exponent10 = exponent - static_cast<std::int64_t>(out.fractionDigits.size());
    out.head = head;
    out.headCount = headCount;
    out.tail = tail;
    out.tailCount = tailCount;
    out.significant = headCount + tailCount + uncollected;
    if (out.significant != 0) {
        // Trailing zeros, from the end of the fraction back into the integer
        // digits; a nonzero digit exists, so this stops among the significant ones.
        std::int64_t trailingZeros = 0;
        for (std::string_view run : {out.fractionDigits, out.integerDigits}) {
            std::size_t k = run.size();
            while (k > 0 && run[k - 1] == '0') --k;
            trailingZeros += static_cast<std::int64_t>(run.size() - k);
            if (k > 0) break;
        }
        out.lastNonzero = out.significant - trailingZeros;
    }
    return true;
}

}  // namespace calculation::detail
