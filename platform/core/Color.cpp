/*
 * Converts colours between float channels and bytes, and parses them from text. Parse takes one of
 * two paths: text starting with '#' is read as hex digits and its length picks the layout, while
 * anything else is lowercased and looked up in a table of names. Both paths build their colours
 * with FromBytes, and text that fits neither gives nullopt.
 */
#include "platform/core/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

Color Color::FromColor32(Color32 c) { return FromBytes(c.r, c.g, c.b, c.a); }

std::optional<Color> Color::Parse(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] == '#') {
        std::string_view hex = text.substr(1);
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // The index is checked before d is written, so a ninth digit is refused instead of
            // landing past the array.
            if (i >= d.size() || (d[i] = HexDigit(hex[i])) < 0) {
                return std::nullopt;
            }
        }
        switch (hex.size()) {
        // Times 17 repeats the digit: 'a' gives 170, the same as "aa" (10 * 16 + 10), and 'f'
        // reaches the full 255.
        case 3: return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17);
        case 4: return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, d[3] * 17);
        case 6: return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
        case 8: return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
        default: return std::nullopt;
        }
    }
    static const std::pair<const char*, Color> NAMES[] = {
        {"aqua", FromBytes(0, 255, 255)},
        {"black", FromBytes(0, 0, 0)},
        {"blue", FromBytes(0, 0, 255)},
        {"brown", FromBytes(165, 42, 42)},
        {"cyan", FromBytes(0, 255, 255)},
        {"darkblue", FromBytes(0, 0, 160)},
        {"fuchsia", FromBytes(255, 0, 255)},
        {"green", FromBytes(0, 128, 0)},
        {"grey", FromBytes(128, 128, 128)},
        {"gray", FromBytes(128, 128, 128)},
        {"lightblue", FromBytes(173, 216, 230)},
        {"lime", FromBytes(0, 255, 0)},
        {"magenta", FromBytes(255, 0, 255)},
        {"maroon", FromBytes(128, 0, 0)},
        {"navy", FromBytes(0, 0, 128)},
        {"olive", FromBytes(128, 128, 0)},
        {"orange", FromBytes(255, 165, 0)},
        {"purple", FromBytes(128, 0, 128)},
        {"red", FromBytes(255, 0, 0)},
        {"silver", FromBytes(192, 192, 192)},
        {"teal", FromBytes(0, 128, 128)},
        {"white", FromBytes(255, 255, 255)},
        {"yellow", FromBytes(255, 255, 0)},
    };
    std::string lower(text);
    // Taken as unsigned char because tolower is undefined for most negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [name, color] : NAMES) {
        if (lower == name) {
            return color;
        }
    }
    return std::nullopt;
}
