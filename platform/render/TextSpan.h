#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/render/FontStyle.h"

// A piece of text with one look, as rich-text tags leave it.
struct TextSpan {
    std::string text;
    FontStyle style = FontStyle::Normal;
    Color color;
    int fontSize = 0;

    bool operator==(const TextSpan&) const = default;
};
