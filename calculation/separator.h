#pragma once
// The decimal separator's bytes where the conversions read them: a plain
// constant-initialised global, so a read is one load and not a call through
// a function-local static's guard. decimal_separator.cpp sets it beside the
// string that DecimalSeparator() returns.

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
