/*
 * Font styles as bit flags that combine with | and are tested with HasStyle: Bold | Italic is 1 |
 * 2 = 3, which is BoldAndItalic.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

enum class FontStyle {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3
};

template <>
struct EnumNames<FontStyle> {
    static constexpr std::pair<FontStyle, std::string_view> Members[] = {
        {FontStyle::Normal, "Normal"},
        {FontStyle::Bold, "Bold"},
        {FontStyle::Italic, "Italic"},
        {FontStyle::BoldAndItalic, "BoldAndItalic"},
    };
};

constexpr FontStyle operator|(FontStyle a, FontStyle b)
{
    return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasStyle(FontStyle value, FontStyle flag)
{
    /* Normal has no bits, so asking for it gives false whatever the value. */
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}
