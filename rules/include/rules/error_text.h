#pragma once
// What an error box says.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace rules {

// Longest text an error box shows in full, in UTF-16 units; longer ones keep
// their start and end around an ellipsis, so the box opens at once and fits
// on the screen.
inline constexpr std::size_t kMaxShownLength = 200;

// The message with "." appended unless it is empty or its last unit's code is
// that of "." (46) or below.
std::u16string WithFullStop(std::u16string_view message);

// `text` cut to at most `bound` UTF-16 units by one "…" in its middle; the
// head gets the odd unit. A surrogate pair is never split: a half at either
// cut is dropped with its partner.
std::u16string ShortenedInMiddle(std::u16string_view text, std::size_t bound);

// The box text for `error`: the message (calculation::Exception's Message(),
// else what(), read as UTF-8) with its full stop, shortened to
// kMaxShownLength.
std::u16string ErrorBoxText(const std::exception& error);

}  // namespace rules
