#pragma once
// Reads tests/form/expected_form.tsv, the form as every front end must show
// it (the file's head says what each field means). No toolkit: the Qt, Win32
// and web tests can all read it.

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ExpectedControl {
    static constexpr int kToolkits = -1;  // a rectangle field the toolkit decides ("-")

    std::string name;
    std::string kind;    // the form's class: TLabel, TEdit, ...
    std::string parent;  // empty for the window
    int left = kToolkits, top = kToolkits, width = kToolkits, height = kToolkits;
    std::string align;  // "left", "centre", or empty
    std::string text;   // UTF-8, with the {placeholders} filled
};

// The controls in the file's order. Each {key} in a text becomes values[key].
// Throws std::runtime_error naming the file and line for a file that cannot be
// read, a line without 8 or 9 fields, a field that is no number or "-", an
// align that is none of left, centre and "-", or a {key} `values` lacks.
std::vector<ExpectedControl> ReadExpectedForm(const std::string& path,
                                              const std::map<std::string, std::string>& values);

}  // namespace testing_support
