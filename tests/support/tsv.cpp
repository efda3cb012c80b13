/*
 * Turns a table into fields paired with line numbers, which TsvError can put into a reader's
 * message.
 */
#include "tsv.h"

#include <fstream>

namespace testing_support {

std::vector<TsvLine> ReadTsv(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path + ": cannot be read");
    std::vector<TsvLine> lines;
    std::string line;
    // Skipped lines count too, so numbers match the file.
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        TsvLine& split = lines.emplace_back();
        split.number = number;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            // With no tab left, the count is huge and substr stops at the line's end; a trailing
            // tab yields an empty last field.
            split.fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
    }
    return lines;
}

// Only builds the error; the caller throws it.
std::runtime_error TsvError(const std::string& path, int number, const std::string& what) {
    return std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
}

}  // namespace testing_support
