#pragma once

#include <string>
#include <string_view>

#include "platform/render/FontStyle.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextSettings.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

class TextSizeGroup;

// A label. Sizes are reference units; the drawing scales them to the window. Rich
// text reads <b>, <i>, <color=...> and <size=N>.
class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // What a player or a peer wrote (a nickname): one line of plain characters, never
    // read as markup, and cut with an ellipsis where it is wider than the box.
    void SetPlayerText(std::string_view text);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    ::FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(::FontStyle style) { _fontStyle = style; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    bool RichText() const { return _richText; }
    void SetRichText(bool value) { _richText = value; }
    // Shrinks (or grows) the size within min..max so the text fits its box.
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool value) { _bestFit = value; }
    int MinSize() const { return _minSize; }
    void SetMinSize(int size) { _minSize = size; }
    int MaxSize() const { return _maxSize; }
    void SetMaxSize(int size) { _maxSize = size; }
    // Breaks lines at the box's width; off, lines run past it.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool value) { _wrap = value; }

    // The laid-out text at the window's scale, as last drawn or measured.
    const TextLayout& Layout(float scale);
    // The layout the label's own settings give, before a size group has its say.
    const TextLayout& OwnLayout(float scale);
    // Labels of one group are drawn at the size of the smallest of them.
    void SetSizeGroup(TextSizeGroup* group);
    // Lays the label out and rasterises its lines as drawing would, without drawing: for
    // a label about to show, so that the frame that first shows it finds them done.
    void Prepare(float scale);
    // The same for a label not made yet, on one line at its full size: a label of this
    // text, size and style that fits its box at that size finds its widths and lines
    // done. Only the font's caches change.
    static void Warm(std::string_view text, int fontSize, ::FontStyle style, bool richText, float scale);

    void Draw(GraphicDrawContext& context) override;

private:
    std::string _text;
    int _fontSize = 40;
    ::FontStyle _fontStyle = ::FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1;
    bool _richText = true;
    bool _bestFit = false;
    int _minSize = 10;
    int _maxSize = 40;
    bool _wrap = true;
    bool _ellipsis = false;

    // Laying out costs far more than drawing; keep it until something changes.
    struct CacheKey {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0;
        ::FontStyle style = ::FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0, width = -1, height = -1;
        bool rich = false, bestFit = false, wrap = false, ellipsis = false;
        ::Color color;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey _cacheKey;
    TextLayout _layout;
    TextSettings Settings(const CacheKey& key) const;

    Handle<TextSizeGroup> _sizeGroup;
    // The layout at the group's size, and the size it was made for.
    TextLayout _groupLayout;
    CacheKey _groupKey;
    int _groupSize = 0;
};
