#pragma once

// The tests' fixed waits, stretched where everything runs several times slower
// (under an emulator): TYREHEIGHT_TIME_FACTOR, a whole number, multiplies them;
// unset, they are as written.

#include <QtGlobal>

namespace test_time {

inline int Factor() {
    static const int factor = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue("TYREHEIGHT_TIME_FACTOR", &ok);
        return ok && value > 1 ? value : 1;
    }();
    return factor;
}

// A wait or time limit of `ms` milliseconds as this run allows it.
inline int Ms(int ms) { return ms * Factor(); }

}  // namespace test_time
