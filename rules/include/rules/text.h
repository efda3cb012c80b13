#pragma once
// UTF-16 text as both front ends hold it, and the conversions to and from the
// calculation's UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace rules {

// Length in UTF-16 units of the character that starts `text`: 2 for a
// surrogate pair, 1 otherwise, 0 for an empty text.
std::size_t FirstCharacterLength(std::u16string_view text);

// Well-formed input converts exactly; an ill-formed sequence (or a lone
// surrogate) becomes U+FFFD, so no text is ever refused.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace rules
