#pragma once

#include <cstdint>

// A colour as four 8-bit channels, the form vertices and pixels carry.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;
};
