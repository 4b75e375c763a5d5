#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/render/TextLine.h"
#include "platform/render/TextRun.h"
#include "platform/render/TextSettings.h"

class Font;

// UTF-8 text laid out in a box of a given size: lines broken at "\n", wrapped between
// words (and between any two CJK characters), aligned, optionally shrunk to fit.
// Positions are relative to the box's top-left corner, in pixels. Without a font given,
// the default font is used.
class TextLayout {
public:
    TextLayout() = default;

    static TextLayout Build(
        std::string_view text, const TextSettings& settings, float width, float height, Font* font = nullptr);

    // The size the text wants: the widest line without wrapping, and the height of all
    // lines (wrapped to maxWidth when it is positive and wrapping is on), at fontSize:
    // best fit and truncation need a box, so they play no part.
    static Vector2 Measure(
        std::string_view text, const TextSettings& settings, float maxWidth = 0, Font* font = nullptr);

    const std::vector<TextRun>& Runs() const { return _runs; }
    const std::vector<TextLine>& Lines() const { return _lines; }
    // The size used, after a best fit.
    int FontSize() const { return _fontSize; }
    // The width of the widest line and the height of all lines kept.
    Vector2 ContentSize() const { return _contentSize; }
    Vector2 BoxSize() const { return _boxSize; }
    Font* GetFont() const { return _font; }

private:
    std::vector<TextRun> _runs;
    std::vector<TextLine> _lines;
    int _fontSize = 0;
    Vector2 _contentSize;
    Vector2 _boxSize;
    Font* _font = nullptr;

    friend class TextLayoutBuilder;
};
