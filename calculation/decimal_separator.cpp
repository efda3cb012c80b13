// The decimal separator shared by TextToReal and RealToText.

#include <cstdint>
#include <string>

#include "calculation/number_text.h"
#include "calculation/separator.h"

namespace calculation {

constinit detail::SeparatorBytes detail::separatorBytes = {{'.', 0, 0, 0}, 1};

namespace {

std::string& SeparatorStorage() {
    static std::string separator = ".";
    return separator;
}

}  // namespace

void SetDecimalSeparator(const std::string& separator) {
    // Keep the first UTF-8 character if it is well formed.
    std::size_t length = 0;
    if (!separator.empty()) {
        const auto lead = static_cast<unsigned char>(separator[0]);
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            minimum = 0x10000;
        }
        if (length > separator.size()) length = 0;
        for (std::size_t i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(separator[i]);
            if ((c & 0xC0u) != 0x80u) {
                length = 0;
                break;
            }
            code = (code << 6) | (c & 0x3Fu);
        }
        if (length > 1 && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            length = 0;
    }
    std::string& kept = SeparatorStorage();
    kept = length == 0 ? std::string(".") : separator.substr(0, length);
    detail::SeparatorBytes bytes = {{0, 0, 0, 0}, static_cast<std::uint8_t>(kept.size())};
    kept.copy(bytes.bytes, kept.size());
    detail::separatorBytes = bytes;
}

const std::string& DecimalSeparator() { return SeparatorStorage(); }

}  // namespace calculation
