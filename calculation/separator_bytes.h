#pragma once
// The decimal separator's bytes where the conversions read them: a plain
// constant-initialised global, so a read is one load and not a call through
// a function-local static's guard. The one place it is kept:
// SetDecimalSeparator writes it, DecimalSeparator() copies it out.

#include <cstdint>
#include <string_view>

namespace calculation::detail {

struct SeparatorBytes {
    char bytes[4];
    std::uint8_t size;  // 1 to 4
    std::string_view View() const { return {bytes, size}; }
};

extern constinit SeparatorBytes separatorBytes;

}  // namespace calculation::detail
