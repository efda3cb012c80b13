#pragma once
// An independent reading of the box-number grammar for checking the core:
// a plain pass that rewrites an accepted text into C syntax and lets glibc's
// strtold_l (in the "C" locale, correctly rounded) produce the value.

#include <optional>
#include <string_view>

namespace reference {

// The value of `text` with `separator` as the decimal separator, or nullopt
// when the text breaks the grammar or its value overflows the extended range.
// Linear in the length of the text.
std::optional<long double> TextToReal(std::string_view text, std::string_view separator);

}  // namespace reference
