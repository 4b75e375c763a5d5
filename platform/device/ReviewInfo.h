#pragma once

#include <cstdint>

// The store's permission to launch one review flow, as a request hands it back.
class ReviewInfo {
public:
    ReviewInfo() = default;
    explicit ReviewInfo(std::uint64_t token) : _token(token) {}
    bool IsValid() const { return _token != 0; }
    std::uint64_t Token() const { return _token; }

private:
    std::uint64_t _token = 0;
};
