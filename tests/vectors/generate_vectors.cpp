// Writes the vectors file: generated box texts and calculations with their
// results as an x86-64 build computes them, for builds on other CPUs to
// compare against bit for bit.
//
// The results do not come from the core: a text's value is read by the
// independent reference (glibc's correctly rounded strtold_l), and a
// calculation or single operation is evaluated on the x87 unit itself. So
// the same file also checks the core on the build machine.
//
// Usage: generate_vectors OUTPUT. The texts come from a fixed seed, so the
// file is the same on every run.
//
// One record a line, fields separated by tabs, texts escaped (\\, \t, \xHH
// for other bytes outside printable ASCII):
//   text SEP TEXT = HHHH HHHHHHHHHHHHHHHH      (sign and exponent, significand)
//   text SEP TEXT ! EConvertError MESSAGE
//   calc SEP WIDTH PROFILE DIAMETER = RESULT
//   calc SEP WIDTH PROFILE DIAMETER ! CLASS MESSAGE
//   oper OP A B = HHHH HHHHHHHHHHHHHHHH        (A, B: 20 hex digits; OP * / + -)

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "reference_number.h"
#include "split_mix.h"
#include "sticky_cases.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the vectors are x87 extended values: generate them on x86");

namespace {

// splitmix64: a fixed sequence on every compiler and library. Draw at most
// one value per function argument or operand: the order in which those are
// evaluated is the compiler's choice, and the file must not depend on which
// compiler builds the generator (tests/vectors/vectors.txt is checked by each).
class Random : public testing_support::SplitMix64 {
public:
    Random() : SplitMix64(20031) {}
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool OneIn(int n) { return Below(n) == 0; }
    char Digit() { return static_cast<char>('0' + Below(10)); }
    std::string Digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += Digit();
        return s;
    }
};

std::string Escape(const std::string& s) {
    std::string out;
    for (const unsigned char c : s) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned{c});
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Bits(long double x) {
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    char text[24];
    std::snprintf(text, sizeof text, "%04X\t%016" PRIX64, unsigned{signExponent}, significand);
    return text;
}

long double FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

std::string ConvertMessage(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// --- exact decimals -------------------------------------------------------

// A decimal D * 10^scale, D a digit string without leading zeros.
struct Decimal {
    std::string digits;
    int scale = 0;
};

Decimal Trimmed(Decimal d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.scale;
    }
    return d;
}

// The exact decimal value of a finite positive x (glibc prints every digit).
Decimal Exact(long double x) {
    std::vector<char> buffer(12000);
    std::snprintf(buffer.data(), buffer.size(), "%.11600Le", x);
    const std::string s = buffer.data();
    const std::size_t e = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    const int exponent = std::stoi(s.substr(e + 1));
    return Trimmed({digits, exponent - static_cast<int>(digits.size() - 1)});
}

std::string AddDigits(const std::string& a, const std::string& b) {
    std::string r;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int s = carry;
        if (i < a.size()) s += a[a.size() - 1 - i] - '0';
        if (i < b.size()) s += b[b.size() - 1 - i] - '0';
        r.insert(r.begin(), static_cast<char>('0' + s % 10));
        carry = s / 10;
    }
    return r;
}

Decimal Sum(Decimal a, Decimal b) {
    const int scale = std::min(a.scale, b.scale);
    a.digits.append(static_cast<std::size_t>(a.scale - scale), '0');
    b.digits.append(static_cast<std::size_t>(b.scale - scale), '0');
    return Trimmed({AddDigits(a.digits, b.digits), scale});
}

// The midpoint (a + b) / 2 = (a + b) * 5 / 10, exactly.
Decimal Midpoint(const Decimal& a, const Decimal& b) {
    const Decimal sum = Sum(a, b);
    std::string times5 = sum.digits;
    for (int i = 0; i < 4; ++i) times5 = AddDigits(times5, sum.digits);
    return Trimmed({times5, sum.scale - 1});
}

// d.ddd...E<exponent>, with `separator` as the point.
std::string Scientific(const Decimal& d, const std::string& separator) {
    const int exponent = d.scale + static_cast<int>(d.digits.size()) - 1;
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1) s += separator + d.digits.substr(1);
    return s + "E" + std::to_string(exponent);
}

// A decimal a little above (+1) or below (-1) d, by one unit in a digit far
// past the last one.
Decimal Nudge(Decimal d, int direction) {
    if (direction > 0) {
        d.digits += "0000001";
        d.scale -= 7;
    } else {
        // d - 10^(scale-7): borrow through the appended zeros.
        d.digits += "0000000";
        d.scale -= 7;
        std::size_t i = d.digits.size();
        while (i-- > 0) {
            if (d.digits[i] == '0') {
                d.digits[i] = '9';
            } else {
                --d.digits[i];
                break;
            }
        }
        if (d.digits.size() > 1 && d.digits.front() == '0') d.digits.erase(0, 1);
    }
    return d;
}

long double Next(long double x) { return std::nextafterl(x, INFINITY); }

// --- the calculation, on the x87 unit ----------------------------------------

struct Failure {
    std::string kind;
    std::string message;
};

long double Checked(long double x) {
    if (std::isinf(x)) throw Failure{"EOverflow", "Floating point overflow"};
    return x;
}

long double Read(const std::string& text, const std::string& separator) {
    const auto value = reference::TextToReal(text, separator);
    if (!value) throw Failure{"EConvertError", ConvertMessage(text)};
    return *value;
}

// General format, 15 significant digits, for a whole number.
std::string WholeText(std::int64_t h, const std::string& separator) {
    if (h == 0) return "0";
    const std::uint64_t magnitude =
        h < 0 ? 0 - static_cast<std::uint64_t>(h) : static_cast<std::uint64_t>(h);
    const std::string sign = h < 0 ? "-" : "";
    std::string digits = std::to_string(magnitude);
    if (digits.size() <= 15) return sign + digits;
    int k = static_cast<int>(digits.size());
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++k;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    while (digits.back() == '0') digits.pop_back();
    std::string s = sign + digits.substr(0, 1);
    if (digits.size() > 1) s += separator + digits.substr(1);
    return s + "E" + std::to_string(k - 1);
}

std::string Calculate(const std::string& w, const std::string& p, const std::string& d,
                      const std::string& separator) {
    const long double diameter = Read(d, separator);
    const long double t = Checked(diameter * 25.6L);
    const long double width = Read(w, separator);
    const long double profile = Read(p, separator);
    long double u = Checked(width * profile);
    u = u / 100.0L;
    u = Checked(u * 2.0L);
    const long double s = Checked(u + t);
    const long double r = std::nearbyintl(s);  // the default mode: nearest, ties to even
    if (!(r >= -0x1p63L && r < 0x1p63L))
        throw Failure{"EInvalidOp", "Invalid floating point operation"};
    return WholeText(static_cast<std::int64_t>(r), separator);
}

// --- the texts ---------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::ostream& out) : out_(out) {}

    void Text(const std::string& separator, const std::string& text) {
        out_ << "text\t" << Escape(separator) << '\t' << Escape(text) << '\t';
        const auto value = reference::TextToReal(text, separator);
        if (value) {
            out_ << "=\t" << Bits(*value) << '\n';
        } else {
            out_ << "!\tEConvertError\t" << Escape(ConvertMessage(text)) << '\n';
        }
    }

    void Calc(const std::string& separator, const std::string& w, const std::string& p,
              const std::string& d) {
        out_ << "calc\t" << Escape(separator) << '\t' << Escape(w) << '\t' << Escape(p) << '\t'
             << Escape(d) << '\t';
        std::string result;
        try {
            result = "=\t" + Escape(Calculate(w, p, d, separator));
        } catch (const Failure& f) {
            result = "!\t" + f.kind + '\t' + Escape(f.message);
        }
        out_ << result << '\n';
    }

    // One operation on the unit at its process default (64-bit precision,
    // nearest, masked); volatile, so it is computed at run time.
    void Operation(const testing_support::RawOperation& c) {
        volatile long double a = FromBits(c.a.signAndExponent, c.a.significand);
        volatile long double b = FromBits(c.b.signAndExponent, c.b.significand);
        long double r;
        switch (c.op) {
        case '*':
            r = a * b;
            break;
        case '/':
            r = a / b;
            break;
        case '+':
            r = a + b;
            break;
        default:
            r = a - b;
            break;
        }
        char operands[48];
        std::snprintf(operands, sizeof operands, "%04X%016" PRIX64 "\t%04X%016" PRIX64,
                      unsigned{c.a.signAndExponent}, c.a.significand, unsigned{c.b.signAndExponent},
                      c.b.significand);
        out_ << "oper\t" << c.op << '\t' << operands << "\t=\t" << Bits(r) << '\n';
    }

private:
    std::ostream& out_;
};

const std::string kSeparators[] = {".", ",", "\xD9\xAB"};  // U+066B, the Arabic decimal separator

// A number in the grammar with `mantissa` significant digits, the point
// anywhere (or nowhere), and an exponent in [lo, hi] (or none when both are 0).
std::string Number(Random& r, const std::string& separator, int mantissa, int lo, int hi) {
    const std::string rest = r.Digits(mantissa - 1);
    std::string digits = std::string(1, static_cast<char>('1' + r.Below(9))) + rest;
    std::string s;
    const int sign = r.Below(4);
    if (sign == 1) s += '-';
    if (sign == 2) s += '+';
    if (r.OneIn(4))
        s += std::string(static_cast<std::size_t>(r.Between(1, 3)), '0');  // leading zeros
    const int point = r.Below(static_cast<int>(digits.size()) + 2);
    if (point <= static_cast<int>(digits.size())) {
        digits.insert(static_cast<std::size_t>(point), separator);
    }
    s += digits;
    if (lo != 0 || hi != 0) {
        const int e = r.Between(lo, hi);
        s += r.OneIn(2) ? 'E' : 'e';
        if (e < 0) {
            s += '-';
        } else if (r.OneIn(3)) {
            s += '+';
        }
        s += std::to_string(e < 0 ? -e : e);
    }
    return s;
}

std::string Blanks(Random& r, std::string s) {
    if (r.OneIn(8)) s = std::string(static_cast<std::size_t>(r.Between(1, 3)), ' ') + s;
    if (r.OneIn(8)) s += std::string(static_cast<std::size_t>(r.Between(1, 3)), ' ');
    return s;
}

// One random change that usually breaks the grammar.
std::string Break(Random& r, std::string s, const std::string& separator) {
    static const char* const kJunk[] = {" ",   "\t",       "x",        "e",   "E",  "+",
                                        "-",   ".",        ",",        "'",   "0x", "inf",
                                        "nan", "\xC2\xA0", "\xD9\xAB", "1 2", "e+"};
    const std::string junk = r.OneIn(5) ? separator : kJunk[r.Below(std::size(kJunk))];
    const std::size_t at = static_cast<std::size_t>(r.Below(static_cast<int>(s.size()) + 1));
    if (r.OneIn(4) && !s.empty()) {
        s.erase(at == s.size() ? at - 1 : at, 1);
    } else {
        s.insert(at, junk);
    }
    return s;
}

void Texts(Writer& out, Random& r) {
    // The grammar's corners, with every separator.
    static const char* const kFixed[] = {
        "",
        " ",
        "  ",
        "0",
        "-0",
        "+0",
        "00000",
        "S",
        "-S",
        "+S",
        " S ",
        "S5",
        "5S",
        "-S5",
        "1E",
        "1E+",
        "1e-",
        "2e1",
        "1E500",
        "1E5000",
        "1e-500",
        "1e-5000",
        "0e9099",
        "1e499",
        "1e0499",
        "1e00000000000000000000000000000001",
        "E5",
        "-E5",
        "SE5",
        "+",
        "-",
        "--1",
        "+-1",
        "- 1",
        "1 000",
        "1\t",
        "\t1",
        " 1 ",
        "1  ",
        "1S2S3",
        "1,000S5",
        "1e5S5",
        "1e 5",
        "1 e5",
        "0x10",
        "inf",
        "INF",
        "nan",
        "1e+-5",
        "16S5",
        "205",
        "185",
        "-205",
        "999999999999999999999",
        "18446744073709551615",
        "18446744073709551616",
        "9223372036854775807",
        "9223372036854775808",
        "12345678901234567890123456789",
        "1E-4951",
        "3E-4951",
        "4E-4951",
        "1E-4952",
        "1.18973149535723176502E4932",
        "1.18973149535723176508575932662800702E4932",
        "1.18973149535723176509E4932",
        "1.2E4932",
        "1E4933",
        "3.36210314311209350626E-4932",
        "3.3621031431120935062E-4932",
        "0S000000000000000000000000000000000000000000001",
        "1\xD9",
        "\xD9\xAB",
        "\xD9\xAB\x35" /* U+066B, then 5 */,
    };
    for (const std::string& separator : kSeparators) {
        for (const std::string pattern : kFixed) {
            std::string text;
            for (const char c : pattern) {
                if (c == 'S') {
                    text += separator;
                } else {
                    text += c;
                }
            }
            out.Text(separator, text);
        }
    }
    // Short mantissas in the exactly rounded range, and their broken forms.
    for (int i = 0; i < 900; ++i) {
        const std::string& separator = kSeparators[i % 3 == 2 && r.OneIn(4) ? 2 : i % 2];
        const int hi = r.OneIn(3) ? 0 : 27;
        const int lo = r.OneIn(3) ? 0 : -27;
        const std::string text = Blanks(r, Number(r, separator, r.Between(1, 19), lo, hi));
        out.Text(separator, text);
        if (i % 3 == 0) out.Text(separator, Break(r, text, separator));
    }
    // Long mantissas anywhere in the range, over its ends and into the subnormals.
    for (int i = 0; i < 600; ++i) {
        const std::string& separator = kSeparators[i % 2];
        out.Text(separator, Blanks(r, Number(r, separator, r.Between(20, 60), -4990, 4960)));
    }
    // Random bit patterns written with 17 to 25 digits: normals and subnormals.
    for (int i = 0; i < 500; ++i) {
        const bool subnormal = i % 2 == 0;
        const auto exponent = static_cast<std::uint16_t>(subnormal ? 0 : r.Between(1, 0x7FFE));
        std::uint64_t significand = r.Next();
        if (subnormal) {
            significand >>= r.Below(64);
            significand &= ~(std::uint64_t{1} << 63);
        } else {
            significand |= std::uint64_t{1} << 63;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.*Le", r.Between(16, 24),
                      FromBits(exponent, significand));
        out.Text(".", text);
    }
    // Exact halfway points between neighbours, and a hair either side of
    // them: small integers' neighbours, fractions, the subnormal boundaries
    // and the top of the range (the last one rounds to infinity and is
    // rejected).
    std::vector<long double> lows;
    for (int i = 0; i < 60; ++i) {
        const std::uint64_t significand = r.Next() | (std::uint64_t{1} << 63);
        lows.push_back(
            FromBits(static_cast<std::uint16_t>(0x3FFF + r.Between(-40, 70)), significand));
    }
    for (int i = 0; i < 12; ++i) lows.push_back(FromBits(0, r.Next() >> r.Between(1, 63)));
    lows.push_back(FromBits(0, 0));  // zero and the least subnormal
    lows.push_back(FromBits(0, 1));
    lows.push_back(FromBits(0, 0x7FFFFFFFFFFFFFFFull));  // greatest subnormal
    lows.push_back(FromBits(1, 0x8000000000000000ull));  // least normal
    lows.push_back(FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFEull));
    lows.push_back(FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFFull));  // greatest finite
    for (std::size_t i = 0; i < lows.size(); ++i) {
        const long double low = lows[i];
        const Decimal a = low == 0 ? Decimal{"0", 0} : Exact(low);
        // Above the greatest finite value lies 2^16384 = greatest + 2^16320.
        const long double high = Next(low);
        const Decimal b = std::isinf(high) ? Sum(a, Exact(std::ldexp(1.0L, 16320))) : Exact(high);
        const Decimal m = Midpoint(a, b);
        const std::string& separator = kSeparators[i % 2];
        out.Text(separator, Scientific(m, separator));
        out.Text(separator, Scientific(Nudge(m, +1), separator));
        out.Text(separator, Scientific(Nudge(m, -1), separator));
        if (low != 0) out.Text(separator, Scientific(a, separator));
    }
    // The middle path's texts with a single sticky bit far below the
    // rounding bit.
    for (const std::string& text : testing_support::StickyMiddlePathTexts()) out.Text(".", text);
}

// --- the calculations --------------------------------------------------------

void Calculations(Writer& out, Random& r) {
    // The cases everyone checks, with each separator.
    static const char* const kFixed[][3] = {
        {"0", "0", "0"},
        {"205", "55", "16"},
        {"185", "65", "10"},
        {"195", "65", "15"},
        {"235", "75", "15"},
        {"205", "55", "16S5"},
        {"205", "55", "16.5"},
        {" 205 ", "55", "16"},
        {"", "55", "16"},
        {"205", "", "16"},
        {"205", "55", ""},
        {"-205", "55", "16"},
        {"0", "0", "-1"},
        {"x", "55", "y"},
        {"x", "55", "1E4931"},
        {"1E20", "100", "0"},
        {"1E15", "50", "0"},
        {"1S5E15", "50", "0"},
        {"9223372036854775807", "100", "0"},
        {"-9223372036854775808", "50", "0"},
        {"4611686018427387904", "100", "0"},
        {"1E2500", "1E2500", "0"},
        {"1E2466", "1E2466", "0"},
        {"0", "0", "4.6474E4930"},
        {"1E4930", "1", "4.6E4930"},
        {"1E4930", "10", "4.6E4930"},
        {"1E-4951", "1", "0"},
        {"-0", "5", "0"},
        {"1E5000", "1", "1"},
        {"1", "1", "1E5000"},
    };
    for (const std::string& separator : kSeparators) {
        for (const auto& c : kFixed) {
            std::string f[3];
            for (int k = 0; k < 3; ++k) {
                for (const char ch : std::string(c[k])) {
                    if (ch == 'S') {
                        f[k] += separator;
                    } else {
                        f[k] += ch;
                    }
                }
            }
            out.Calc(separator, f[0], f[1], f[2]);
        }
    }
    // Tyre sizes, half inches included.
    for (int i = 0; i < 600; ++i) {
        const std::string& separator = kSeparators[i % 2];
        const std::string w = std::to_string(r.Between(25, 71) * 5);
        const std::string p = std::to_string(r.Between(5, 18) * 5);
        std::string d = std::to_string(r.Between(8, 24));
        if (r.OneIn(4)) d += separator + "5";
        const std::string dText = Blanks(r, d);
        const std::string pText = Blanks(r, p);
        out.Calc(separator, Blanks(r, w), pText, dText);
    }
    // Random decimals, sometimes broken, sometimes far out.
    for (int i = 0; i < 900; ++i) {
        const std::string& separator = kSeparators[i % 2];
        std::string f[3];
        for (auto& field : f) {
            const int kind = r.Below(10);
            if (kind < 5) {
                const int hi = r.OneIn(2) ? 0 : 20;
                const int lo = r.OneIn(2) ? 0 : -20;
                field = Number(r, separator, r.Between(1, 19), lo, hi);
            } else if (kind < 7) {
                field = Number(r, separator, r.Between(1, 25), 1, 4940);  // overflow territory
            } else if (kind < 8) {
                field = Number(r, separator, r.Between(1, 25), -4960, -1);
            } else if (kind < 9) {
                field = Number(r, separator, r.Between(1, 19), 0, 0);
            } else {
                field = Break(r, Number(r, separator, r.Between(1, 10), 0, 0), separator);
            }
        }
        out.Calc(separator, f[0], f[1], f[2]);
    }
    // Around the ends of the 64-bit range: u = w * p / 50 near +-2^63, and
    // results of 16 or more digits (the E form and its rounding).
    for (int i = 0; i < 400; ++i) {
        const std::string& separator = kSeparators[i % 2];
        const std::int64_t big = static_cast<std::int64_t>(r.Next() >> r.Between(1, 10));
        const std::uint64_t nearTop = 0x7FFFFFFFFFFFFFFFull - (r.Next() >> r.Between(40, 63));
        const bool twice = r.OneIn(2);  // profile 100 doubles the width, 50 keeps it
        std::string w = i % 2 ? std::to_string(big) : std::to_string(twice ? nearTop / 2 : nearTop);
        if (r.OneIn(3)) w = "-" + w;
        if (r.OneIn(4)) w += separator + r.Digits(r.Between(1, 4));
        out.Calc(separator, w, twice ? "100" : "50",
                 r.OneIn(3) ? std::to_string(r.Between(0, 30)) : "0");
    }
    // Around the overflow thresholds: d * 25.6 (d near 4.6474E4930), w * p
    // (near 1.19E4932) and the sum u + t.
    for (int i = 0; i < 150; ++i) {
        const std::string& separator = kSeparators[i % 2];
        const std::string dTail = r.Digits(r.Between(0, 20));
        const std::string d =
            "4" + separator + "647" + std::to_string(r.Between(30, 45)) + dTail + "E4930";
        const std::string wTail = r.Digits(r.Between(0, 20));
        const std::string w =
            "1" + separator + "0" + std::to_string(r.Between(90, 99)) + wTail + "E2466";
        switch (i % 3) {
        case 0:
            out.Calc(separator, "x", "1", d);
            break;
        case 1:
            out.Calc(separator, w, w, "0");
            break;
        default: {
            const std::string p = std::to_string(r.Between(1, 2000));
            out.Calc(separator, r.OneIn(2) ? "1E4929" : "-1E4929", p, d);
            break;
        }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generate_vectors OUTPUT\n";
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary);
    Writer out(file);
    Random r;
    Texts(out, r);
    Calculations(out, r);
    for (const auto& operation : testing_support::StickyOperations()) out.Operation(operation);
    file.close();
    if (!file) {
        std::cerr << "generate_vectors: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
