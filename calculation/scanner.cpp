/*
 * Turns what ScanParts reads from a number text into a ScannedNumber. ScanParts applies the
 * grammar and hands the sign, digit runs, exponent and collected Mantissa to the callback, which
 * folds the fraction's length into the power of ten and locates the last nonzero digit.
 */
#include "scanner.h"

#include "grammar.h"

namespace calculation::detail {

bool Scan(std::string_view text, std::string_view separator, ScannedNumber& out) {
    return ScanParts(text, separator, false,
                     [&out](bool negative, const Mantissa& m, std::string_view integerDigits,
                            std::string_view fractionDigits, std::int64_t exponent) {
                         out.negative = negative;
                         out.integerDigits = integerDigits;
                         out.fractionDigits = fractionDigits;
                         // The digits count as one integer, so each fraction digit lowers the
                         // power: 12.34E5 is 1234 * 10^3.
                         out.exponent10 =
                             exponent - static_cast<std::int64_t>(fractionDigits.size());
                         out.head = m.head;
                         out.headCount = m.headCount;
                         out.tail = m.tail;
                         out.tailCount = m.tailCount;
                         out.significant = m.headCount + m.tailCount + m.uncollected;
                         out.lastNonzero = 0;
                         // With no nonzero digit the position stays 0, as the loop would count
                         // zeros that are not significant.
                         if (out.significant != 0) {
                             // Trailing zeros, from the end of the fraction back into the integer
                             // digits; a nonzero digit exists, so this stops among the significant
                             // ones.
                             std::int64_t trailingZeros = 0;
                             for (std::string_view run : {fractionDigits, integerDigits}) {
                                 std::size_t k = run.size();
                                 while (k > 0 && run[k - 1] == '0') --k;
                                 trailingZeros += static_cast<std::int64_t>(run.size() - k);
                                 if (k > 0) break;
                             }
                             // For 1200.00 there are 6 significant digits and 4 trailing zeros,
                             // giving position 2.
                             out.lastNonzero = out.significant - trailingZeros;
                         }
                         return true;
                     });
}

}  // namespace calculation::detail
