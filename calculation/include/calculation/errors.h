#pragma once
// The three failures of a calculation. Each carries the message shown to the
// user (without the final full stop, which the error box adds).

#include <exception>
#include <string>

namespace calculation {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// A box's text is not a number, or its value overflows the extended range.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A product or sum of the calculation exceeds the extended range.
class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

// The rounded height does not fit a signed 64-bit integer.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

}  // namespace calculation
