#pragma once
// The tables under tests/form are tab-separated lines; a line starting with #
// is a comment. What their readers share.

#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

struct TsvLine {
    int number = 0;  // from 1
    std::vector<std::string> fields;
};

// The lines of `path` that are neither empty nor comments, split at tabs.
// Throws std::runtime_error for a file that cannot be read.
std::vector<TsvLine> ReadTsv(const std::string& path);

// The error a reader throws for a line: "path:number: what".
std::runtime_error TsvError(const std::string& path, int number, const std::string& what);

}  // namespace testing_support
