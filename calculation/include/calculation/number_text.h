#pragma once
// Reading and writing numbers as the three boxes hold them, in the
// calculation's own extended type (extended.h), so the results are the same
// bits on every CPU and whatever the floating-point unit's state.
//
// These functions never consult the C library's locale: the decimal separator
// is this module's own setting, "." until SetDecimalSeparator is called.

#include <cstdint>
#include <string>

#include "calculation/extended.h"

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
// the decimal number, whatever its length, negated last for "-" (so "-0" is
// the negative zero): a value too small for the range becomes subnormal or
// zero. Throws EConvertError with the message
// "'<text>' is not a valid floating point value" when the text breaks the
// grammar or its value overflows (rounds to infinity). Linear in the length
// of the text, constant memory beyond the message.
Extended TextToReal(const std::string& text);

// The integer nearest to x, ties to the even one. Throws EInvalidOp when that
// integer lies outside [-2^63, 2^63 - 1] (or x is not finite).
std::int64_t RoundHalfEven(Extended x);

// General format with 15 significant digits. The magnitude is rounded to 15
// significant digits from its exact binary value (a sixteenth digit of 5 or
// more rounds up) and trailing zeros are dropped; with k digits before the
// point after rounding (and "whole" meaning the rounded value):
//   zero (either sign)          "0"
//   whole, k <= 15              the integer digits, no separator: "635", "-26"
//   k >= 16                     d[SEP ddd]E<k-1>: "1E15", "1,5E15", "-9.22337203685478E18"
//   not whole, 1E-5 <= |x|      integer part (at least "0"), SEP, the remaining
//                               significant digits: "635.1", "0.00001"
//   below 1E-5                  d[SEP ddd]E-<n>: "1.234E-7"
//   infinities, NaN             "INF", "-INF", "NAN"
// SEP is the decimal separator. Never fails. (CalculateTyreHeight does not
// call it: its result is a whole number held as an integer, which it writes
// directly, to the same text RealToText would give.)
std::string RealToText(Extended x);

// The decimal separator shared by TextToReal and RealToText: the UTF-8 text of
// one character. SetDecimalSeparator keeps the first character of its argument
// (one to four bytes, e.g. U+066B); it sets "." when the argument is empty or
// does not start with a well-formed UTF-8 character. Not thread-safe: set it
// from the thread that calculates.
void SetDecimalSeparator(const std::string& separator);
std::string DecimalSeparator();

}  // namespace calculation
