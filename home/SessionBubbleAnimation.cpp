#include "home/SessionBubbleAnimation.h"

#include "platform/tween/TweenExtensions.h"
#include "platform/tween/Tweens.h"

void SessionBubbleAnimation::ShowAnimation()
{
    RectTransform& rect = Rect();
    // A hop cut short would leave the bubble off its place, and the next hop returns
    // to where it is taken from.
    if (_sequence.IsActive()) {
        _sequence.Kill(true);
    }
    const bool wasActive = GameObject()->ActiveSelf();
    if (!wasActive) {
        GameObject()->SetActive(true);
        rect.SetLocalScale({0, 0, 0});
    }
    _sequence = Tweens::NewSequence();
    if (!wasActive) {
        _sequence.Append(TweenExtensions::ScaleTo(&rect, {1, 1, 1}, speed).SetEase(Ease::OutBounce));
    }
    _sequence.Append(TweenExtensions::LocalJumpTo(&rect, rect.LocalPosition(), JUMP_POWER, 1, speed * 0.5));
    _sequence.AppendCallback(PlayPop);
    TweenExtensions::Bind(_sequence, *this);
}
