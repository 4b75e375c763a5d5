/*
 * Plays a bubble's entrance by growing its part from scale 0 to 1, with the pop sound once the
 * growth completes. `speed` is the length of the tween, so a larger value pops in more slowly.
 */
#include "home/NoteBubbleAnimation.h"

#include <stdexcept>

#include "frame/SoundManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/tween/TweenExtensions.h"

RectTransform& NoteBubbleAnimation::Rect() const
{
    if (!mainRect) {
        throw std::runtime_error("the bubble " + Name() + " has no part to animate");
    }
    return *mainRect;
}

void NoteBubbleAnimation::PlayPop()
{
    if (auto* sound = SoundManager::Instance()) {
        sound->PlaySfx(POP_SOUND);
    }
}

void NoteBubbleAnimation::ShowAnimation()
{
    // Fetched first, so a bubble without a part throws before its object is activated.
    RectTransform& rect = Rect();
    if (!GameObject()->ActiveSelf()) {
        GameObject()->SetActive(true);
    }
    // A pop-in still running would fight this one over the scale.
    TweenExtensions::Kill(&rect);
    rect.SetLocalScale({0, 0, 0});
    // PlayPop is static, so the completion callback needs no pointer to the bubble.
    TweenExtensions::ScaleTo(&rect, {1, 1, 1}, speed).SetEase(Ease::OutBounce).OnComplete(PlayPop);
}

void NoteBubbleAnimation::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, mainRect, speed); }
