#pragma once

#include <string_view>
#include <vector>

#include "platform/render/TextLine.h"
#include "platform/render/TextRun.h"
#include "platform/render/TextSettings.h"
#include "platform/core/Vector2.h"

class Font;

// UTF-8 text laid out in a box of a given size: lines broken at "\n", wrapped between
// words (and between any two CJK characters), aligned, optionally shrunk to fit.
// Positions are relative to the box's top-left corner, in pixels. Without a font given,
// the default font is used.
class TextLayout {
public:
    TextLayout() = default;

    static TextLayout Build(std::string_view text, const TextSettings& settings, float width,
        float height, Font* font = nullptr);

    // The size the text wants: the widest line without wrapping, and the height of all
    // lines (wrapped to maxWidth when it is positive and wrapping is on), at fontSize:
    // best fit and truncation need a box, so they play no part.
    static Vector2 Measure(std::string_view text, const TextSettings& settings,
        float maxWidth = 0, Font* font = nullptr);

    const std::vector<TextRun>& Runs() const { return runs_; }
    const std::vector<TextLine>& Lines() const { return lines_; }
    // The size used, after a best fit.
    int FontSize() const { return fontSize_; }
    // The width of the widest line and the height of all lines kept.
    Vector2 ContentSize() const { return contentSize_; }
    Vector2 BoxSize() const { return boxSize_; }
    Font* GetFont() const { return font_; }

private:
    std::vector<TextRun> runs_;
    std::vector<TextLine> lines_;
    int fontSize_ = 0;
    Vector2 contentSize_;
    Vector2 boxSize_;
    Font* font_ = nullptr;

    friend class TextLayoutBuilder;
};
