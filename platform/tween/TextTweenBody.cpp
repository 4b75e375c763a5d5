#include "platform/tween/TextTweenBody.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TextReveal.h"

TextTweenBody::TextTweenBody(std::function<void(const std::string&)> setter, std::string text, double duration,
                             bool styleTags)
    : setter_(std::move(setter)), text_(std::move(text)), styleTags_(styleTags)
{
    duration_ = duration > 0 ? duration : 0;
    length_ = TextReveal::VisibleLength(text_, styleTags_);
}

void TextTweenBody::Release()
{
    TweenBody::Release();
    setter_ = nullptr;
}

void TextTweenBody::Startup() { written_ = false; }

void TextTweenBody::Apply(double eased)
{
    const double exact = std::clamp(eased, 0.0, 1.0) * static_cast<double>(length_);
    const auto shown = eased >= 1.0 ? length_ : static_cast<std::size_t>(std::floor(exact + 1e-9));
    // A text is laid out again on every write, so write only when it changes.
    if (written_ && shown == shown_) {
        return;
    }
    shown_ = shown;
    written_ = true;
    if (setter_) {
        setter_(shown == length_ ? text_ : TextReveal::Prefix(text_, shown, styleTags_));
    }
}
