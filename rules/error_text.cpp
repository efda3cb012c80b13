/*
 * Builds the text of an error box: ErrorBoxText picks the message and converts it to UTF-16,
 * WithFullStop ends it and ShortenedInMiddle cuts it. The stop goes on before the cut, so it
 * counts towards the limit and stays at the end of a shortened text.
 */
#include "rules/error_text.h"

#include "rules/text.h"

#include "calculation/errors.h"
#include "calculation/utf8.h"

namespace rules {

std::u16string WithFullStop(std::u16string_view message) {
    std::u16string shown(message);
    if (!shown.empty() && shown.back() > u'.') shown += u'.';
    return shown;
}

std::u16string ShortenedInMiddle(std::u16string_view text, std::size_t bound) {
    if (text.size() <= bound) return std::u16string(text);
    constexpr std::u16string_view ellipsis = u"\u2026";
    if (bound < ellipsis.size()) return std::u16string();
    // A bound of 200 leaves 199 units beside the ellipsis: 99 for the tail and 100 for the head.
    std::size_t tail = (bound - ellipsis.size()) / 2;
    std::size_t head = bound - ellipsis.size() - tail;
    if (head > 0 && calculation::IsHighSurrogate(text[head - 1])) --head;
    if (tail > 0 && calculation::IsLowSurrogate(text[text.size() - tail])) --tail;
    std::u16string shown;
    shown.reserve(head + ellipsis.size() + tail);
    shown.append(text.substr(0, head)).append(ellipsis).append(text.substr(text.size() - tail));
    return shown;
}

std::u16string ErrorBoxText(const std::exception& error) {
    const auto* own = dynamic_cast<const calculation::Exception*>(&error);
    const std::u16string message = own ? Utf8ToUtf16(own->Message()) : Utf8ToUtf16(error.what());
    return ShortenedInMiddle(WithFullStop(message), kMaxShownLength);
}

}  // namespace rules
