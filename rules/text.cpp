/*
 * Converts between UTF-8 and UTF-16 one character at a time, through a code point in between. Each
 * direction decodes at the current position, appends with AppendUtf16 or AppendUtf8 and moves on
 * by the units it consumed. Ill-formed input adds a replacement character and the loop continues,
 * so the conversion reaches the end of the text.
 */
#include "rules/text.h"

#include "calculation/utf8.h"

namespace rules {
namespace {

using calculation::IsHighSurrogate;
using calculation::IsLowSurrogate;

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    // The 20 bits left after the subtraction are split ten and ten. U+1F600 leaves 0xF600, whose
    // halves 0x3D and 0x200 give the pair D83D DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Four, six and six bits: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::size_t FirstCharacterLength(std::u16string_view text) {
    // A high surrogate without its low half counts as one unit, which Utf16ToUtf8 then turns into
    // the replacement character.
    if (text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1])) return 2;
    return text.empty() ? 0 : 1;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const calculation::Utf8Character c = calculation::FirstUtf8Character(text.substr(i));
        if (c.length == 0) {
            // One byte at a time, so what follows a broken sequence is still read.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        AppendUtf16(out, c.code);
        i += c.length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // A lower bound only: a unit gives at least one byte, but one such as U+20AC gives three, so
    // the string may still grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) +
                                (char32_t(text[i + 1]) - 0xDC00));
            // Skips the low half, which the loop would otherwise read again as a lone surrogate.
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace rules
