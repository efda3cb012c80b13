#pragma once
// Reads tests/form/behaviours.tsv, what every front end must do with its form,
// and where a platform cannot show it (the file's head says what each field
// means). No toolkit: the Qt, Win32 and web tests can all read it.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct Behaviour {
    std::string id;    // the name of each front end's check
    std::string text;  // what the user sees, UTF-8
};

struct Gap {
    std::string where;  // a front end, or front end.platform
    std::string id;     // a behaviour's
    std::string why;
};

struct Behaviours {
    std::vector<Behaviour> behaviours;  // in the file's order
    std::vector<Gap> gaps;

    // The gap that excuses `id` for `frontEnd` on `platform`: one naming the
    // front end alone, or "frontEnd.platform"; null when there is none.
    const Gap* GapFor(std::string_view id, std::string_view frontEnd,
                      std::string_view platform) const;
};

// A line whose first field is "gap" is a gap line. Throws std::runtime_error
// naming the file and line for a file that cannot be read, a behaviour line
// without 2 fields or a gap line without 4, an empty text or reason, an id
// that is not letters a-z, digits and _, an id listed twice, a gap naming an
// id the file lacks, a front end other than qt, win32 and web (or a platform
// after it that is no such name), or the same gap twice.
Behaviours ReadBehaviours(const std::string& path);

}  // namespace testing_support
