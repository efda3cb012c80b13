#pragma once
// The public hard-string data set (tests/data/parse-number-fxx/): its texts
// and, line for line, their exact x87 values (20 hex digits, or ERR for a
// text that is rejected).

#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

struct DataSet {
    std::vector<std::string> strings;
    std::vector<std::string> expected;
};

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline DataSet ReadDataSet() {
    const std::string dir = TYREHEIGHT_TEST_DATA_DIR "/parse-number-fxx/";
    return {ReadLines(dir + "strings.txt"), ReadLines(dir + "x87.txt")};
}

}  // namespace testing_support
