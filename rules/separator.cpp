/*
 * Reduces the locale's decimal-point text to its first character in UTF-8 and hands that to the
 * calculation. PrepareCalculation also sets the floating-point mode, which UseDecimalPoint alone
 * leaves untouched.
 */
#include "rules/separator.h"

#include "rules/text.h"

#include "calculation/float_mode.h"
#include "calculation/number_text.h"

namespace rules {

std::string SeparatorOf(std::u16string_view decimalPoint) {
    const std::size_t length = FirstCharacterLength(decimalPoint);
    if (length == 0) return ".";
    return Utf16ToUtf8(decimalPoint.substr(0, length));
}

void PrepareCalculation(std::u16string_view decimalPoint) {
    UseDecimalPoint(decimalPoint);
    calculation::SetFloatingPointMode();
}

void UseDecimalPoint(std::u16string_view decimalPoint) {
    calculation::SetDecimalSeparator(SeparatorOf(decimalPoint));
}

}  // namespace rules
