#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/tween/TweenBody.h"

// Types a text out over the tween's run: it starts empty and gains characters in
// order until the whole text stands.
class TextTweenBody : public TweenBody {
public:
    TextTweenBody(std::function<void(const std::string&)> setter, std::string text, double duration, bool styleTags);

    void Release() override;

protected:
    void Startup() override;
    void Apply(double eased) override;

private:
    std::function<void(const std::string&)> _setter;
    std::string _text;
    bool _styleTags;
    std::size_t _length = 0;
    std::size_t _shown = 0;
    bool _written = false;
};
