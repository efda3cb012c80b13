/*
 * Measures the first character before cutting, so a surrogate pair is encoded whole, never split.
 */
#include "rules/separator.h"

#include "rules/text.h"

namespace rules {

std::string SeparatorOf(std::u16string_view decimalPoint) {
    const std::size_t length = FirstCharacterLength(decimalPoint);
    if (length == 0)
        return ".";
    return Utf16ToUtf8(decimalPoint.substr(0, length));
}

}  // namespace rules
