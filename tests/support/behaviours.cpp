/*
 * Turns the lines of a TSV file into a table of behaviours and the gaps that excuse front ends
 * from them. ReadBehaviours goes over the lines twice, first for behaviours and then for gaps, and
 * checks each field before storing it. The first bad line ends the reading with an exception, so a
 * caller never gets half a table. GapFor then searches the finished table.
 */
#include "behaviours.h"

#include "tsv.h"

#include <algorithm>
#include <set>
#include <utility>

namespace testing_support {
namespace {

constexpr std::string_view kFrontEnds[] = {"qt", "win32", "web"};

bool IsName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// What is wrong with a gap's where, or "".
std::string WrongWhere(std::string_view where) {
    const std::size_t dot = where.find('.');
    const std::string_view frontEnd = where.substr(0, dot);
    if (std::find(std::begin(kFrontEnds), std::end(kFrontEnds), frontEnd) == std::end(kFrontEnds))
        return "no front end \"" + std::string(frontEnd) + "\"";
    // A bare "qt" has no dot and passes without a platform check, while "qt." is refused, because
    // the empty name after its dot is no name.
    if (dot != std::string_view::npos && !IsName(where.substr(dot + 1)))
        return "platform \"" + std::string(where.substr(dot + 1)) + "\"";
    return "";
}

}  // namespace

// The pointer leads into gaps, so it holds only while this table lives and its gaps are not
// changed. If both a general and a platform gap match, the one listed first is returned.
const Gap* Behaviours::GapFor(std::string_view id, std::string_view frontEnd,
                              std::string_view platform) const {
    const std::string onPlatform = std::string(frontEnd) + "." + std::string(platform);
    for (const Gap& gap : gaps)
        if (gap.id == id && (gap.where == frontEnd || gap.where == onPlatform)) return &gap;
    return nullptr;
}

Behaviours ReadBehaviours(const std::string& path) {
    const std::vector<TsvLine> lines = ReadTsv(path);
    // Reads the first field before any count is checked, so it relies on ReadTsv giving every line
    // at least one.
    const auto isGap = [](const TsvLine& line) { return line.fields[0] == "gap"; };
    const auto fail = [&path](const TsvLine& line, const std::string& what) {
        return TsvError(path, line.number, what);
    };
    Behaviours table;
    std::set<std::string> ids;
    for (const TsvLine& line : lines) {
        const std::vector<std::string>& f = line.fields;
        if (isGap(line)) continue;
        // The count comes first, since the checks below index the fields directly.
        if (f.size() != 2)
            throw fail(line, std::to_string(f.size()) + " fields in a behaviour line, not 2");
        if (!IsName(f[0])) throw fail(line, "id \"" + f[0] + "\": not only a-z, 0-9 and _");
        if (f[1].empty()) throw fail(line, "no text");
        if (!ids.insert(f[0]).second) throw fail(line, f[0] + " listed twice");
        table.behaviours.push_back({f[0], f[1]});
    }
    // After the behaviours, so that a gap may name one listed below it.
    std::set<std::pair<std::string, std::string>> excused;
    for (const TsvLine& line : lines) {
        const std::vector<std::string>& f = line.fields;
        if (!isGap(line)) continue;
        if (f.size() != 4)
            throw fail(line, std::to_string(f.size()) + " fields in a gap line, not 4");
        if (const std::string wrong = WrongWhere(f[1]); !wrong.empty()) throw fail(line, wrong);
        if (!ids.contains(f[2])) throw fail(line, "a gap in no behaviour: \"" + f[2] + "\"");
        if (f[3].empty()) throw fail(line, "no reason");
        // Only an exact repeat is refused: "qt" and "qt.x" for the same id are different pairs and
        // may both stand.
        if (!excused.emplace(f[1], f[2]).second)
            throw fail(line, "the gap of " + f[2] + " in " + f[1] + " twice");
        table.gaps.push_back({f[1], f[2], f[3]});
    }
    return table;
}

}  // namespace testing_support
