/*
 * Names the nine places a label's text can take in its box, and pairs each with its spelling as
 * text.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// Where a label's text sits in its box.
enum class TextAnchor {
    // The order matters: Text::Settings takes the column as value % 3 and the row as value / 3, so
    // LowerCenter, 7, gives 1 and 2.
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, std::string_view> Members[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},
        {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},
        {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"},
        {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},
        {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"},
    };
};
