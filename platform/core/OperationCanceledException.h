#pragma once

#include <stdexcept>

// Ends an awaited step whose cancellation token was cancelled.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("the operation was cancelled") {}
};
