/*
 * Awake subscribes to the Button on the same object; pointer down then scales the object up, and
 * pointer up plays the click sound and scales it back. Without a Button nothing is subscribed.
 */
#include "frame/TweenButton.h"

#include "frame/SoundManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"

void TweenButton::Awake()
{
    // The button takes the pointer; the feedback listens to it.
    auto* button = GetComponent<Button>();
    if (!button) {
        return;
    }
    // The lifetime token guards the captured `this` should the button still raise events after
    // this component is gone.
    button->OnPointerDownEvent().AddListener([life = Lifetime(), this] {
        if (!life.expired()) {
            OnPointerDown();
        }
    });
    button->OnPointerUpEvent().AddListener([life = Lifetime(), this] {
        if (!life.expired()) {
            OnPointerUp();
        }
    });
}

void TweenButton::OnPointerDown()
{
    // The subscriptions stay in place while the component is disabled, so each handler has to
    // check for itself.
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Both targets are fixed scales, so repeated presses do not build up: down aims at 1.1, up at
    // 1.
    TweenExtensions::ScaleTo(Transform(), _pointerDownScale, pointerDownScaleDuration).SetEase(pointerDownEase);
}

void TweenButton::OnPointerUp()
{
    if (!IsActiveAndEnabled()) {
        return;
    }
    SoundManager::Instance()->PlaySfx("SfxClick");
    TweenExtensions::ScaleTo(Transform(), _pointerUpScale, pointerUpScaleDuration).SetEase(pointerUpEase);
}

void TweenButton::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, pointerDownScaleDuration, pointerUpScaleDuration, pointerDownEase, pointerUpEase);
}
