#include "expected_form.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

int Pixels(const std::string& field) {
    if (field == "-")
        return ExpectedControl::kToolkits;
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || field.empty())
        throw std::invalid_argument("\"" + field + "\" is no number of pixels nor -");
    return value;
}

std::string Filled(const std::string& text, const std::map<std::string, std::string>& values) {
    std::string filled;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = text.find('{', at);
        if (open == std::string::npos)
            return filled + text.substr(at);
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos)
            throw std::invalid_argument("an unclosed { in \"" + text + "\"");
        const std::string key = text.substr(open + 1, close - open - 1);
        const auto value = values.find(key);
        if (value == values.end())
            throw std::invalid_argument("no value for {" + key + "}");
        filled += text.substr(at, open - at) + value->second;
        at = close + 1;
    }
}

}  // namespace

std::vector<ExpectedControl> ReadExpectedForm(const std::string& path,
                                              const std::map<std::string, std::string>& values) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error(path + ": cannot be read");
    std::vector<ExpectedControl> controls;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        try {
            const std::vector<std::string> f = Fields(line);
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
            std::ostringstream where;
            where << path << ":" << number << ": " << error.what();
            throw std::runtime_error(where.str());
        }
    }
    return controls;
}

}  // namespace testing_support
