/*
 * Lays out a label and draws it, keeping the results so that unchanged text is not laid out again.
 * OwnLayout fits the text to its box and stores the layout under a key of text, settings and box
 * size. Layout then asks the size group, if there is one, and may build a second, smaller layout
 * from the same key. Draw and Prepare both go through Layout, while Warm works from its arguments
 * alone.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf8.h"
#include "platform/render/Font.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TextSizeGroup.h"

Text::Text() { SetColor(Color::FromBytes(50, 50, 50)); }

void Text::SetPlayerText(std::string_view text)
{
    // These settings stay on the label, so text given later through SetText is also taken as plain
    // and unwrapped until they are changed.
    _richText = false;
    _wrap = false;
    _ellipsis = true;
    _text = Utf8::PlainLine(text);
}

TextSettings Text::Settings(const CacheKey& key) const
{
    TextSettings settings;
    settings.fontSize = key.fontSize;
    settings.fontStyle = _fontStyle;
    settings.color = GetColor();
    // The anchor counts along rows of three: MiddleRight is 5, so 5 % 3 gives column 2 and 5 / 3
    // gives row 1.
    const int a = static_cast<int>(_alignment);
    settings.horizontal = static_cast<HorizontalAlignment>(a % 3);
    settings.vertical = static_cast<VerticalAlignment>(a / 3);
    settings.wrap = _wrap;
    settings.bestFit = _bestFit;
    settings.minSize = key.minSize;
    settings.maxSize = key.maxSize;
    settings.lineSpacing = _lineSpacing;
    settings.richText = _richText;
    settings.ellipsis = _ellipsis;
    return settings;
}

const TextLayout& Text::OwnLayout(float scale)
{
    const ScreenPlacement place = Placement();
    CacheKey key{_text, _fontSize, _minSize, _maxSize, _fontStyle, _alignment, _lineSpacing, place.rect.width,
        place.rect.height, _richText, _bestFit, _wrap, _ellipsis, GetColor()};
    // The key holds pixel sizes, so a new scale that changes them causes a rebuild: 40 at scale
    // 0.5 becomes 20. The floor of 1 also means that the empty first key, with size 0, never
    // matches.
    key.fontSize = std::max(1, static_cast<int>(std::lround(_fontSize * scale)));
    key.minSize = std::max(1, static_cast<int>(std::lround(_minSize * scale)));
    // Keeps the maximum from falling below the minimum, whatever the fields say.
    key.maxSize = std::max(key.minSize, static_cast<int>(std::lround(_maxSize * scale)));
    if (key == _cacheKey) {
        return _layout;
    }
    _layout = TextLayout::Build(_text, Settings(key), place.rect.width, place.rect.height, &Font::Default());
    _cacheKey = std::move(key);
    return _layout;
}

const TextLayout& Text::Layout(float scale)
{
    const TextLayout& own = OwnLayout(scale);
    // SharedSize may call OwnLayout on this label again, but with the same scale it finds the key
    // unchanged, so the reference in own still holds.
    const int shared = _sizeGroup ? _sizeGroup->SharedSize(scale) : 0;
    // 0 means the group sets no size. A group only ever shrinks a label, never enlarges it.
    if (shared <= 0 || shared >= own.FontSize()) {
        return own;
    }
    if (shared != _groupSize || !(_groupKey == _cacheKey)) {
        TextSettings settings = Settings(_cacheKey);
        // Best fit would choose a size again and undo the shared one.
        settings.bestFit = false;
        settings.fontSize = shared;
        const ScreenPlacement place = Placement();
        _groupLayout = TextLayout::Build(_text, settings, place.rect.width, place.rect.height, &Font::Default());
        _groupKey = _cacheKey;
        _groupSize = shared;
    }
    return _groupLayout;
}

void Text::SetSizeGroup(TextSizeGroup* group) { _sizeGroup = group; }

namespace {

// The glyphs a layout draws, made ahead so that its first drawn frame makes none.
void RasteriseRuns(const TextLayout& layout, Font& font)
{
    for (const TextRun& run : layout.Runs()) {
        font.RenderRun(run.text, run.fontSize, run.style);
    }
}

} // namespace

void Text::Prepare(float scale)
{
    if (_text.empty()) {
        return;
    }
    const TextLayout& layout = Layout(scale);
    if (Font* font = layout.GetFont()) {
        RasteriseRuns(layout, *font);
    }
}

void Text::Warm(std::string_view text, int fontSize, ::FontStyle style, bool richText, float scale)
{
    if (text.empty()) {
        return;
    }
    // A box no label reaches, so that nothing wraps or shrinks.
    constexpr float UNBOUNDED = 1e6f;
    TextSettings settings;
    settings.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    settings.fontStyle = style;
    settings.richText = richText;
    Font& font = Font::Default();
    RasteriseRuns(TextLayout::Build(text, settings, UNBOUNDED, UNBOUNDED, &font), font);
}

void Text::Draw(GraphicDrawContext& context)
{
    if (_text.empty()) {
        return;
    }
    Color tint = TransitionTint();
    tint.a *= context.alpha;
    // Skipping here also saves the layout work for a label that cannot be seen.
    if (tint.a <= 0 || GetColor().a <= 0) {
        return;
    }
    const TextLayout& layout = Layout(context.scale);
    const ScreenPlacement place = Placement();
    context.device.DrawText(layout, {place.rect.x, place.rect.y}, tint);
}
