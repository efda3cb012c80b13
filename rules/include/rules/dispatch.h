#pragma once
// The boundary between a toolkit's event delivery and the program's handlers:
// nothing may unwind through the toolkit's or the system's frames, so whatever
// leaves a handler is caught here and handed to `show` once.

#include <exception>
#include <stdexcept>
#include <utility>

namespace rules {

// Runs handler(); an exception that leaves it goes to show(const std::exception&),
// one that is no std::exception as "Unknown exception".
template <class Handler, class Show>
void Dispatch(Handler&& handler, Show&& show) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        show(error);
    } catch (...) {
        show(std::runtime_error("Unknown exception"));
    }
}

}  // namespace rules
