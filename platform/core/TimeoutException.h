#pragma once

#include <stdexcept>

// Ends an awaited step that did not finish within its time limit.
class TimeoutException : public std::runtime_error {
public:
    TimeoutException() : std::runtime_error("the operation timed out") {}
};
