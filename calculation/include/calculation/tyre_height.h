#pragma once
// The tyre height in millimetres from the three box texts:
//   diameter x 25.6 + 2 x width x profile / 100, rounded half to even.

#include <string>

namespace calculation {

// Evaluates, in this order, each step rounded to extended precision:
//   d = TextToReal(diameter); t = d * 25.6;
//   w = TextToReal(width); p = TextToReal(profile);
//   u = w * p; u = u / 100; u = u * 2; s = u + t;
//   H = RoundHalfEven(s); return RealToText(H).
// The first failing step throws and nothing after it runs: EConvertError for
// a bad text, EOverflow for a step whose result leaves the extended range,
// EInvalidOp when H does not fit 64 bits.
std::string CalculateTyreHeight(const std::string& widthText, const std::string& profileText,
                                const std::string& diameterText);

}  // namespace calculation
