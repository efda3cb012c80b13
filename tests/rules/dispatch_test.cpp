/*
 * Runs rules::Dispatch over handlers that return or throw and collects what its callback is given.
 * Whole lists of messages are compared, so a missing report fails as well as a doubled one.
 */
#include "rules/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/errors.h"

namespace {

// At namespace scope because the handlers are plain function pointers, and a lambda that captures
// a local does not convert to one.
int runs = 0;

struct Shown {
    std::vector<std::string> messages;
    void operator()(const std::exception& error) { messages.emplace_back(error.what()); }
};

TEST(Dispatch, WhatLeavesTheHandlerIsShownOnce) {
    struct Case {
        const char* name;
        void (*handler)();
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"returns", [] { ++runs; }, {}},
        {"std::exception", [] { throw std::runtime_error("boom"); }, {"boom"}},
        {"own exception",
         [] { throw calculation::EInvalidOp(); },
         {"Invalid floating point operation"}},
        {"not an exception", [] { throw 42; }, {"Unknown exception"}},
    };
    for (const auto& c : cases) {
        Shown shown;
        rules::Dispatch(c.handler, [&shown](const std::exception& e) { shown(e); });
        EXPECT_EQ(shown.messages, c.shown) << c.name;
    }
    EXPECT_EQ(runs, 1);
}

}  // namespace
