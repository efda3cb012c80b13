#pragma once
// The application title from the executable's path.

#include <functional>
#include <string>
#include <string_view>

namespace rules {

// Path separators: a POSIX path has only "/", a Windows one both.
inline constexpr std::u16string_view kPosixSeparators = u"/";
inline constexpr std::u16string_view kWindowsSeparators = u"\\/";

// Lower-cases a text the way the platform does (QString::toLower, CharLowerW).
using LowerCase = std::function<std::u16string(std::u16string_view)>;

// What follows the last of `separators` in `path`, cut at its first ".", with
// everything after the first character passed through `lower`; the first
// character (both halves of a surrogate pair) is kept as it is. PROGRAM.EXE
// gives "Program".
std::u16string TitleFromPath(std::u16string_view path, std::u16string_view separators,
                             const LowerCase& lower);

}  // namespace rules
