#include "scanner.h"

#include "grammar.h"

namespace calculation::detail {

bool Scan(std::string_view text, std::string_view separator, ScannedNumber& out) {
    NumberParts n;
    if (!ScanParts(text, separator, n)) return false;

    out.negative = n.negative;
    out.integerDigits = n.integerDigits;
    out.fractionDigits = n.fractionDigits;
    out.exponent10 = n.exponent - static_cast<std::int64_t>(n.fractionDigits.size());
    out.head = n.mantissa.head;
    out.headCount = n.mantissa.headCount;
    out.tail = n.mantissa.tail;
    out.tailCount = n.mantissa.tailCount;
    out.significant = n.mantissa.headCount + n.mantissa.tailCount + n.mantissa.uncollected;
    out.lastNonzero = 0;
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
