/*
 * Turns eased progress into a count of visible characters and hands that much of the text to the
 * setter. The text is measured once, on construction, and Apply scales that length.
 */
#include "platform/tween/TextTweenBody.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TextReveal.h"

TextTweenBody::TextTweenBody(
    std::function<void(const std::string&)> setter, std::string text, double duration, bool styleTags)
    : _setter(std::move(setter)), _text(std::move(text)), _styleTags(styleTags)
{
    _duration = duration > 0 ? duration : 0;
    _length = TextReveal::VisibleLength(_text, _styleTags);
}

void TextTweenBody::Release()
{
    TweenBody::Release();
    _setter = nullptr;
}

// Forgets the last write, so the first Apply writes even a count of 0 and clears what stood there.
void TextTweenBody::Startup() { _written = false; }

void TextTweenBody::Apply(double eased)
{
    const double exact = std::clamp(eased, 0.0, 1.0) * static_cast<double>(_length);
    // The small addition keeps rounding from losing a character: 0.29 of 100 comes out just below
    // 29, and floor alone would give 28.
    const auto shown = eased >= 1.0 ? _length : static_cast<std::size_t>(std::floor(exact + 1e-9));
    // A text is laid out again on every write, so write only when it changes.
    if (_written && shown == _shown) {
        return;
    }
    _shown = shown;
    _written = true;
    if (_setter) {
        _setter(shown == _length ? _text : TextReveal::Prefix(_text, shown, _styleTags));
    }
}
