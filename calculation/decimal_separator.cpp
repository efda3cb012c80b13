// The decimal separator shared by TextToReal and RealToText.

#include <cstdint>
#include <string>
#include <string_view>

#include "calculation/number_text.h"
#include "calculation/utf8.h"
#include "separator_bytes.h"

namespace calculation {

// The only copy: a plain global that TextToReal and RealToText read.
constinit detail::SeparatorBytes detail::separatorBytes = {{'.', 0, 0, 0}, 1};

void SetDecimalSeparator(const std::string& separator) {
    // The first UTF-8 character if it is well formed, "." otherwise.
    const std::size_t length = FirstUtf8Character(separator).length;
    const std::string_view kept =
        length == 0 ? std::string_view(".") : std::string_view(separator).substr(0, length);
    detail::SeparatorBytes bytes = {{0, 0, 0, 0}, static_cast<std::uint8_t>(kept.size())};
    kept.copy(bytes.bytes, kept.size());
    detail::separatorBytes = bytes;
}

std::string DecimalSeparator() { return std::string(detail::separatorBytes.View()); }

}  // namespace calculation
