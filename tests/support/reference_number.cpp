/*
 * Turns a box text into an extended value in two stages, one that checks and rewrites and one that
 * converts. The first walks a shrinking view of the text from left to right and builds a C-syntax
 * string with a plain '.', whatever the separator was. The second hands that string to strtold_l,
 * so the rounding is the library's. Any character left over at the end rejects the whole text.
 */
#include "reference_number.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace reference {

namespace {

// Created once, on first use, and kept for the life of the process, so the '.' in the rewritten
// string is read as the point whatever LC_ALL says.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<long double> TextToReal(std::string_view text, std::string_view separator) {
    std::string_view rest = text;
    auto skipSpaces = [&] {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    };
    auto takeDigits = [&] {
        std::size_t n = 0;
        while (n < rest.size() && Digit(rest[n])) ++n;
        std::string_view run = rest.substr(0, n);
        rest.remove_prefix(n);
        return run;
    };

    skipSpaces();
    std::string c;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        if (rest.front() == '-') c += '-';
        rest.remove_prefix(1);
    }
    const std::string_view whole = takeDigits();
    std::string_view fraction;
    bool sawSeparator = false;
    if (!separator.empty() && rest.substr(0, separator.size()) == separator) {
        rest.remove_prefix(separator.size());
        sawSeparator = true;
        fraction = takeDigits();
    }
    // A separator alone is enough: with ',' the text "," becomes "0.0", while "" and "-" are
    // rejected here.
    if (whole.empty() && !sawSeparator) return std::nullopt;

    c += whole.empty() ? std::string_view("0") : whole;
    c += '.';
    c += fraction.empty() ? std::string_view("0") : fraction;

    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        rest.remove_prefix(1);
        char sign = '+';
        if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
            sign = rest.front();
            rest.remove_prefix(1);
        }
        int exponent = 0;
        // The cap is tested before each digit, so "4932" is read whole (493 is still below 500),
        // but "5000" stops at 500 and its last 0 is left over, which rejects the text.
        while (!rest.empty() && Digit(rest.front()) && exponent < 500) {
            exponent = exponent * 10 + (rest.front() - '0');
            rest.remove_prefix(1);
        }
        c += 'e';
        c += sign;
        c += std::to_string(exponent);
    }
    skipSpaces();
    if (!rest.empty()) return std::nullopt;

    // strtold_l sets errno on a range error but does not clear it on success, so an older ERANGE
    // must be wiped first.
    errno = 0;
    char* end = nullptr;
    const long double value = strtold_l(c.c_str(), &end, CLocale());
    if (end != c.c_str() + c.size()) return std::nullopt;  // cannot happen: c is plain C syntax
    // ERANGE is also reported for underflow, so the infinity test keeps tiny values, which come
    // back as a subnormal or zero.
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

}  // namespace reference
