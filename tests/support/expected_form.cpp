/*
 * Reads a table of form controls, one per line, into ExpectedControl records in the file's order.
 * ReadExpectedForm splits each line into fields, Pixels reads the sizes and Filled puts the
 * caller's values into the text. The helpers throw std::invalid_argument without knowing where
 * they are, and the loop turns that into an error with path and line.
 */
#include "expected_form.h"

#include "tsv.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

int Pixels(const std::string& field) {
    if (field == "-") return ExpectedControl::kToolkits;
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared as well:
    // "12px" would otherwise pass as 12. A number too large for int is refused through error.
    if (error != std::errc() || end != field.data() + field.size() || field.empty())
        throw std::invalid_argument("\"" + field + "\" is no number of pixels nor -");
    return value;
}

std::string Filled(const std::string& text, const std::map<std::string, std::string>& values) {
    std::string filled;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = text.find('{', at);
        if (open == std::string::npos) return filled + text.substr(at);
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos)
            throw std::invalid_argument("an unclosed { in \"" + text + "\"");
        const std::string key = text.substr(open + 1, close - open - 1);
        const auto value = values.find(key);
        if (value == values.end()) throw std::invalid_argument("no value for {" + key + "}");
        // With x = 5, "a{x}b" gives "a" + "5" here and the "b" at the final return. The search
        // goes on behind the brace in the original text, so braces inside a value are copied and
        // not filled in again.
        filled += text.substr(at, open - at) + value->second;
        at = close + 1;
    }
}

}  // namespace

std::vector<ExpectedControl> ReadExpectedForm(const std::string& path,
                                              const std::map<std::string, std::string>& values) {
    std::vector<ExpectedControl> controls;
    for (const TsvLine& line : ReadTsv(path)) {
        try {
            const std::vector<std::string>& f = line.fields;
            // The ninth field is the text; a line of eight describes a control whose text is
            // empty.
            if (f.size() != 8 && f.size() != 9)
                throw std::invalid_argument(std::to_string(f.size()) + " fields, not 8 or 9");
            ExpectedControl control;
            control.name = f[0];
            control.kind = f[1];
            control.parent = f[2] == "-" ? "" : f[2];
            control.left = Pixels(f[3]);
            control.top = Pixels(f[4]);
            control.width = Pixels(f[5]);
            control.height = Pixels(f[6]);
            if (f[7] != "left" && f[7] != "centre" && f[7] != "-")
                throw std::invalid_argument("align \"" + f[7] + "\"");
            control.align = f[7] == "-" ? "" : f[7];
            control.text = f.size() == 9 ? Filled(f[8], values) : "";
            controls.push_back(std::move(control));
        } catch (const std::invalid_argument& error) {
            throw TsvError(path, line.number, error.what());
        }
    }
    return controls;
}

}  // namespace testing_support
