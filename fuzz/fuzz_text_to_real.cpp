// Property checks of the core's conversions, of its extended arithmetic and
// of the whole calculation on arbitrary bytes. Every accepted text must
// convert bit for bit as the independent reference does, every rejected one
// must fail with the exact message, every operation must give the x87 unit's
// bits, and a calculation must either give the text an independent
// evaluation (on the x87 unit) gives or fail with exactly the error that
// evaluation expects.
//
// The input is used three times:
//   - whole, as one box text;
//   - split at its first two '\n' into width, profile and diameter texts
//     (missing ones repeat the last piece, so a one-line seed still runs a
//     full calculation); each piece is also converted on its own.
//   - as raw bits: each 20 bytes are two extended values (10 bytes each, the
//     significand then the sign and exponent, little-endian), put through the
//     four operations in software and on the x87 unit.
// The texts run with each of the three separators ".", "," and U+066B.

#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "calculation/errors.h"
#include "calculation/extended.h"
#include "calculation/float_mode.h"
#include "calculation/number_text.h"
#include "calculation/tyre_height.h"
#include "reference_number.h"

namespace {

const std::string kSeparators[] = {".", ",", "\xD9\xAB"};

// Sign/exponent word then significand: the 80 bits as 20 hex digits.
std::string Hex80(long double x) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t significand = 0;
    std::uint16_t top = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04" PRIX16 "%016" PRIX64, top, significand);
    return buf;
}

std::string Hex80(const calculation::Extended& x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04" PRIX16 "%016" PRIX64, x.SignAndExponent(),
                  x.Significand());
    return buf;
}

bool SameBits(const calculation::Extended& a, long double b) {
    return a == calculation::Extended::FromLongDouble(b);
}

// The text as a C string literal, shortened when long, so a finding can be
// read off the log.
std::string Printable(std::string_view text) {
    constexpr std::size_t kShown = 160;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    out += '"';
    if (text.size() > kShown) out += " ... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& separator,
                       const std::string& detail) {
    std::fprintf(stderr, "FINDING: %s\n  text: %s\n  separator: %s\n  %s\n", what,
                 Printable(text).c_str(), Printable(separator).c_str(), detail.c_str());
    std::abort();
}

std::string ConvertMessage(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid floating point value");
    return message;
}

// TextToReal against the reference for one text and the current separator;
// returns the reference's value for the rounding checks.
std::optional<long double> CheckConversion(const std::string& text, const std::string& separator) {
    const std::optional<long double> expected = reference::TextToReal(text, separator);
    try {
        const calculation::Extended got = calculation::TextToReal(text);
        if (!expected)
            Fail("accepted a text the reference rejects", text, separator, "got " + Hex80(got));
        if (!SameBits(got, *expected))
            Fail("value differs from the reference", text, separator,
                 "got " + Hex80(got) + ", want " + Hex80(*expected));
    } catch (const calculation::EConvertError& e) {
        if (expected)
            Fail("rejected a text the reference accepts", text, separator,
                 "want " + Hex80(*expected) + ", message " + Printable(e.Message()));
        // what() is a C string: it can only match up to a NUL in the text.
        if (e.Message() != ConvertMessage(text) ||
            std::string_view(e.what()) != std::string_view(e.Message().c_str()))
            Fail("wrong conversion message", text, separator, "message " + Printable(e.Message()));
    } catch (const std::exception& e) {
        Fail("TextToReal threw something other than EConvertError", text, separator,
             std::string("what: ") + e.what());
    }
    return expected;
}

// The nearest integer, ties to even, by the C library (the rounding mode is
// the default, to nearest); nullopt outside the signed 64-bit range.
std::optional<std::int64_t> ExpectedRound(long double x) {
    const long double r = std::nearbyintl(x);
    if (!(r >= -0x1p63L && r < 0x1p63L)) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// The 15-digit general format of an integer, worked on its decimal digits.
std::string ExpectedText(std::int64_t h, const std::string& separator) {
    if (h == 0) return "0";
    const std::uint64_t magnitude =
        h < 0 ? ~static_cast<std::uint64_t>(h) + 1 : static_cast<std::uint64_t>(h);
    const std::string sign = h < 0 ? "-" : "";
    const std::string digits = std::to_string(magnitude);
    if (digits.size() <= 15) return sign + digits;

    std::uint64_t kept = std::stoull(digits.substr(0, 15));
    std::size_t k = digits.size();
    if (digits[15] >= '5') ++kept;
    if (kept == 1'000'000'000'000'000) {  // 999...9 rounded up to a new digit
        kept /= 10;
        ++k;
    }
    std::string significant = std::to_string(kept);
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
    std::string out = sign + significant.substr(0, 1);
    if (significant.size() > 1) out += separator + significant.substr(1);
    return out + "E" + std::to_string(k - 1);
}

// RoundHalfEven and RealToText on an accepted text's value.
void CheckRounding(const std::string& text, const std::string& separator,
                   const std::optional<long double>& value) {
    if (!value) return;
    const std::optional<std::int64_t> expected = ExpectedRound(*value);
    try {
        const std::int64_t got =
            calculation::RoundHalfEven(calculation::Extended::FromLongDouble(*value));
        if (!expected)
            Fail("RoundHalfEven returned outside the 64-bit range", text, separator,
                 "value " + Hex80(*value) + ", got " + std::to_string(got));
        if (got != *expected)
            Fail("RoundHalfEven differs", text, separator,
                 "value " + Hex80(*value) + ", got " + std::to_string(got) + ", want " +
                     std::to_string(*expected));
        const std::string formatted =
            calculation::RealToText(calculation::Extended::FromInt64(got));
        if (formatted != ExpectedText(got, separator))
            Fail("RealToText differs", text, separator,
                 "integer " + std::to_string(got) + ", got " + Printable(formatted) + ", want " +
                     Printable(ExpectedText(got, separator)));
    } catch (const calculation::EInvalidOp& e) {
        if (expected)
            Fail("RoundHalfEven rejected a value in range", text, separator,
                 "value " + Hex80(*value) + ", want " + std::to_string(*expected));
        if (e.Message() != "Invalid floating point operation")
            Fail("wrong EInvalidOp message", text, separator, Printable(e.Message()));
    } catch (const std::exception& e) {
        Fail("RoundHalfEven or RealToText threw something else", text, separator,
             std::string("what: ") + e.what());
    }
}

// What a calculation must produce: its text, or the error and its message.
struct Outcome {
    enum Kind { kText, kConvert, kOverflow, kInvalid } kind;
    std::string text;  // the result, or the EConvertError message
};

Outcome Expected(const std::string& width, const std::string& profile, const std::string& diameter,
                 const std::string& separator) {
    const auto d = reference::TextToReal(diameter, separator);
    if (!d) return {Outcome::kConvert, ConvertMessage(diameter)};
    // Plain long double steps: on x87 each is rounded to the 64-bit
    // significand, as the calculation's steps are.
    const long double t = *d * 25.6L;
    if (std::isinf(t)) return {Outcome::kOverflow, {}};
    const auto w = reference::TextToReal(width, separator);
    if (!w) return {Outcome::kConvert, ConvertMessage(width)};
    const auto p = reference::TextToReal(profile, separator);
    if (!p) return {Outcome::kConvert, ConvertMessage(profile)};
    long double u = *w * *p;
    if (std::isinf(u)) return {Outcome::kOverflow, {}};
    u = u / 100.0L;
    u = u * 2.0L;
    if (std::isinf(u)) return {Outcome::kOverflow, {}};
    const long double s = u + t;
    if (std::isinf(s)) return {Outcome::kOverflow, {}};
    const auto h = ExpectedRound(s);
    if (!h) return {Outcome::kInvalid, {}};
    return {Outcome::kText, ExpectedText(*h, separator)};
}

const char* KindName(Outcome::Kind kind) {
    switch (kind) {
    case Outcome::kText:
        return "a text";
    case Outcome::kConvert:
        return "EConvertError";
    case Outcome::kOverflow:
        return "EOverflow";
    case Outcome::kInvalid:
        return "EInvalidOp";
    }
    return "?";
}

void CheckCalculation(const std::string& width, const std::string& profile,
                      const std::string& diameter, const std::string& separator) {
    const Outcome want = Expected(width, profile, diameter, separator);
    const std::string all = width + "\n" + profile + "\n" + diameter;
    auto fail = [&](const std::string& got) {
        Fail("CalculateTyreHeight differs", all, separator,
             std::string("want ") + KindName(want.kind) +
                 (want.text.empty() ? "" : " " + Printable(want.text)) + ", got " + got);
    };
    try {
        const std::string got = calculation::CalculateTyreHeight(width, profile, diameter);
        if (want.kind != Outcome::kText || got != want.text) fail("text " + Printable(got));
    } catch (const calculation::EConvertError& e) {
        if (want.kind != Outcome::kConvert || e.Message() != want.text)
            fail("EConvertError " + Printable(e.Message()));
    } catch (const calculation::EOverflow& e) {
        if (want.kind != Outcome::kOverflow || e.Message() != "Floating point overflow")
            fail("EOverflow " + Printable(e.Message()));
    } catch (const calculation::EInvalidOp& e) {
        if (want.kind != Outcome::kInvalid || e.Message() != "Invalid floating point operation")
            fail("EInvalidOp " + Printable(e.Message()));
    } catch (const std::exception& e) {
        fail(std::string("another exception: ") + e.what());
    }
}

// The four operations on a and b, in software and on the x87 unit (at the
// mode SetFloatingPointMode sets: 64-bit precision, nearest, masked).
void CheckOperations(const calculation::Extended& a, const calculation::Extended& b,
                     std::string_view input) {
    volatile long double x = a.ToLongDouble();
    volatile long double y = b.ToLongDouble();
    const long double want[4] = {x * y, x / y, x + y, x - y};
    const calculation::Extended got[4] = {a * b, a / b, a + b, a - b};
    const char ops[4] = {'*', '/', '+', '-'};
    for (int i = 0; i < 4; ++i) {
        if (!SameBits(got[i], want[i]))
            Fail("operation differs from the x87 unit", input, "",
                 Hex80(a) + " " + ops[i] + " " + Hex80(b) + ": got " + Hex80(got[i]) + ", want " +
                     Hex80(want[i]));
    }
}

calculation::Extended LoadExtended(const std::uint8_t* p) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | p[i];
    const auto signAndExponent = static_cast<std::uint16_t>(p[8] | (p[9] << 8));
    return calculation::Extended::FromBits(signAndExponent, significand);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        calculation::SetFloatingPointMode();
        return true;
    }();
    (void)ready;

    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string pieces[3];
    std::size_t start = 0;
    int count = 0;
    for (; count < 2; ++count) {
        const std::size_t end = input.find('\n', start);
        if (end == std::string::npos) break;
        pieces[count] = input.substr(start, end - start);
        start = end + 1;
    }
    pieces[count] = input.substr(start);
    for (int i = count + 1; i < 3; ++i) pieces[i] = pieces[count];

    for (std::size_t at = 0; at + 20 <= size; at += 20)
        CheckOperations(LoadExtended(data + at), LoadExtended(data + at + 10), input);

    std::optional<long double> values[3];
    for (const std::string& separator : kSeparators) {
        calculation::SetDecimalSeparator(separator);
        if (calculation::DecimalSeparator() != separator)
            Fail("separator not kept", input, separator,
                 "DecimalSeparator() " + Printable(calculation::DecimalSeparator()));
        CheckRounding(input, separator, CheckConversion(input, separator));
        // With no '\n' the only piece is the whole input, checked above.
        for (int i = 0; count > 0 && i <= count; ++i) {
            values[i] = CheckConversion(pieces[i], separator);
            CheckRounding(pieces[i], separator, values[i]);
        }
        CheckCalculation(pieces[0], pieces[1], pieces[2], separator);
    }
    // The operations on the values the texts gave too.
    if (values[0] && values[1]) {
        const auto a = calculation::Extended::FromLongDouble(*values[0]);
        const auto b = calculation::Extended::FromLongDouble(*values[1]);
        CheckOperations(a, b, input);
        CheckOperations(b, a, input);
    }
    return 0;
}
