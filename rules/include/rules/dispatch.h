#pragma once
// The boundary between a toolkit's event delivery and the program's handlers:
// nothing may unwind through the toolkit's or the system's frames, so whatever
// leaves a handler is caught here and handed to `show` once.

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

namespace rules {

// One event handler of a form.
using Handler = std::function<void()>;

// What a form is handed to run each of its handlers: the shell's boundary,
// built on Dispatch. A std::function rather than a function pointer, so that
// a test can hand the form a lambda that records what it ran, and a shell a
// boundary that carries its owner window; one indirect call a click costs
// nothing a user could see.
using Dispatcher = std::function<void(const Handler& handler)>;

// Runs handler(); an exception that leaves it goes to show(const std::exception&),
// one that is no std::exception as "Unknown exception".
template <class HandlerType, class Show>
void Dispatch(HandlerType&& handler, Show&& show) noexcept {
    try {
        std::forward<HandlerType>(handler)();
    } catch (const std::exception& error) {
        show(error);
    } catch (...) {
        show(std::runtime_error("Unknown exception"));
    }
}

}  // namespace rules
