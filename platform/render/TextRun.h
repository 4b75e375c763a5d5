#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/render/FontStyle.h"

// A piece of one line drawn in one go, placed relative to the layout box's top-left.
// (x, y) is the top of the font's full height, so runs of different sizes share a baseline.
struct TextRun {
    std::string text;
    int fontSize = 0;
    FontStyle style = FontStyle::Normal;
    Color color;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    int line = 0;
};
