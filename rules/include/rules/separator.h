#pragma once
// The decimal separator handed to the calculation.

#include <string>
#include <string_view>

namespace rules {

// The first character of the locale's decimal-point text (UTF-16, as
// QLocale::decimalPoint and GetLocaleInfoEx give it) as UTF-8; "." when the
// text is empty.
std::string SeparatorOf(std::u16string_view decimalPoint);

}  // namespace rules
