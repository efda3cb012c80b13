#pragma once
// What the form tables' reader tests share: a scratch file of a few lines,
// one of them bad, which a reader must refuse, naming that line.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

struct BadLine {
    const char* name;
    const char* line;
};

// For each case: writes `head` and then the case's line to a scratch file
// named `file`, and expects `read(path)` to throw naming the case's line, the
// one after `head`'s lines. Then, the file gone, expects `read` to throw.
template <typename Read, std::size_t n>
void ExpectEachRefused(const char* file, const std::string& head, const BadLine (&cases)[n],
                       Read read) {
    const std::string path = ::testing::TempDir() + file;
    int line = 1;
    for (const char c : head) line += c == '\n';
    const std::string where = path + ":" + std::to_string(line) + ":";
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path) << head << c.line;
        try {
            read(path);
            ADD_FAILURE() << "read without complaint";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
    }
    std::remove(path.c_str());
    EXPECT_THROW(read(path), std::runtime_error);
}
