#pragma once
// Reading UTF-8, and UTF-16's surrogates: what SetDecimalSeparator needs to
// keep one well-formed character, and what the rules' conversions between the
// front ends' UTF-16 and the calculation's UTF-8 are built on. Written once,
// here in the bottom layer, which the rules may use.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace calculation {

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0;  // in bytes, 1 to 4; 0 when not well formed
};

// The character that starts `text`, when that is a well-formed UTF-8
// sequence: the shortest form of a code point up to U+10FFFF that is not a
// surrogate. Length 0 for an empty text and any other start (a stray
// continuation byte, a lead byte not followed by enough continuation bytes,
// an overlong form, a surrogate, a value beyond U+10FFFF).
constexpr Utf8Character FirstUtf8Character(std::string_view text) {
    if (text.empty()) return {};
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return {};
    }
    if (length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0u) != 0x80u) return {};
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

}  // namespace calculation
