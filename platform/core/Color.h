#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Color32.h"

// A colour as four float channels from 0 to 1, not premultiplied.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Channels outside 0..1 are clamped; rounding is to the nearest byte.
    Color32 ToColor32() const;
    static Color FromColor32(Color32 c);
    static constexpr Color FromBytes(int r, int g, int b, int a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "grey", ...).
    static std::optional<Color> Parse(std::string_view text);

    // Channel-wise product, the way a tint applies to a picture.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};
