#pragma once
// The decimal separator handed to the calculation, and what every shell does
// before the first calculation.

#include <string>
#include <string_view>

namespace rules {

// The first character of the locale's decimal-point text (UTF-16, as
// QLocale::decimalPoint, GetLocaleInfoEx and the browser's Intl give it) as
// UTF-8; "." when the text is empty.
std::string SeparatorOf(std::u16string_view decimalPoint);

// Start-up, before the first calculation: the calculation's decimal separator
// from the locale's decimal-point text (UseDecimalPoint), and the
// floating-point mode (calculation/float_mode.h).
void PrepareCalculation(std::u16string_view decimalPoint);

// When the locale may have changed: the separator from its decimal-point text
// again.
void UseDecimalPoint(std::u16string_view decimalPoint);

}  // namespace rules
