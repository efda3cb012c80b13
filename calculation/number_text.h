#pragma once
// Reading and writing numbers as the three boxes hold them.
//
// The arithmetic type is long double, which must be the x87 80-bit extended
// format (64-bit significand); the build refuses any other.
//
// These functions never consult the C library's locale: the decimal separator
// is this module's own setting, "." until SetDecimalSeparator is called.

#include <cfloat>
#include <cstdint>
#include <string>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "long double must be the x87 80-bit extended format");

namespace calculation {

// Grammar, scanned from the first byte:
//   ' '* [+-]? digit* (SEP digit*)? ([Ee] [+-]? digit*)? ' '*
// where only the space (32) is a blank, SEP is the decimal separator (one
// character, matched as its whole UTF-8 text), at least one digit or the
// separator must follow the sign, and exponent digits are read only while the
// exponent read so far is below 500 (a digit left over then rejects the text).
// "1E" is 1 and a lone separator is 0.
//
// The result is the exactly rounded (nearest, ties to even) extended value of
// the decimal number, negated last for "-": a value too small for the range
// becomes subnormal or zero. Throws EConvertError with the message
// "'<text>' is not a valid floating point value" when the text breaks the
// grammar or its value overflows. Linear in the length of the text.
long double TextToReal(const std::string& text);

// The integer nearest to x, ties to the even one. Throws EInvalidOp when that
// integer lies outside [-2^63, 2^63 - 1] (or x is not finite).
std::int64_t RoundHalfEven(long double x);

// General format with 15 significant digits: "0" for zero; integer digits for
// magnitudes below 1E15 after rounding; otherwise d[SEP ddd]E<k>, with the
// decimal separator and no sign on the exponent. Never fails.
std::string RealToText(long double x);

// The decimal separator shared by TextToReal and RealToText: the UTF-8 text of
// one character. An empty or invalid argument sets ".".
void SetDecimalSeparator(const std::string& separator);
const std::string& DecimalSeparator();

}  // namespace calculation
