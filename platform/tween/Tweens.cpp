/*
 * Builds text tweens and empty sequences, registering each body with TweenManager before returning
 * a handle to that same body.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/SequenceBody.h"
#include "platform/tween/TextTweenBody.h"

Tween Tweens::Text(std::function<void(const std::string&)> setter, std::string text, double duration, bool styleTags)
{
    return Start(std::make_shared<TextTweenBody>(std::move(setter), std::move(text), duration, styleTags));
}

Sequence Tweens::NewSequence()
{
    auto body = std::make_shared<SequenceBody>();
    TweenManager::Add(body);
    return Sequence(std::move(body));
}
