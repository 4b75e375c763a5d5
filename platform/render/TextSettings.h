#pragma once

#include "platform/core/Color.h"
#include "platform/render/FontStyle.h"
#include "platform/render/HorizontalAlignment.h"
#include "platform/render/VerticalAlignment.h"

// How a text is laid out in its box. Sizes are in device pixels.
struct TextSettings {
    int fontSize = 28;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::Black();
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    // Breaks lines to the box width; off, lines run past the box.
    bool wrap = true;
    // Drops the lines that do not fit the box height; off, they run past it.
    bool truncate = false;
    // Cuts a line wider than the box after the last character that fits, and ends it
    // with an ellipsis; with best fit, only at the smallest size.
    bool ellipsis = false;
    // Picks the largest size from minSize to maxSize at which the text fits the box.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    // A factor on the font's line height.
    float lineSpacing = 1;
    // Reads <b>, <i>, <color=...> and <size=N>; off, tags are drawn as text.
    bool richText = true;
};
