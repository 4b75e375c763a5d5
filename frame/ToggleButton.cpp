/*
 * Clicks, calls from code and the optional initial state all go through Set, which stores the
 * value, starts the tweens for whichever parts are wired, and raises the event if asked. Listeners
 * therefore see the new isOn while the knob may still be moving.
 */
#include "frame/ToggleButton.h"

#include "platform/core/Color.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void ToggleButton::Awake()
{
    if (init) {
        Set(isOn, true);
    }
    if (toggleBtn) {
        // The listener holds a plain `this`, so the lifetime token is tested first in case the
        // button outlives this component.
        toggleBtn->OnClick().AddListener([life = Lifetime(), this] {
            if (!life.expired()) {
                ToggleSwitch();
            }
        });
    }
}

void ToggleButton::Set(bool value, bool notify)
{
    isOn = value;
    if (backgroundImage) {
        const Color32 c = value ? backgroundColorOn : backgroundColorOff;
        TweenExtensions::ColorTo(backgroundImage.Get(), Color::FromBytes(c.r, c.g, c.b, c.a), transitionSpeed);
    }
    const auto& mark = value ? transformPositionOn : transformPositionOff;
    // Without a marker for the new state the knob stays put, but the colour and the event still
    // follow.
    if (toggleBtnTransform && mark) {
        TweenExtensions::AnchorPosTo(toggleBtnTransform.Get(), mark->AnchoredPosition(), transitionSpeed);
    }
    if (notify) {
        ToggleEvent.Invoke(value);
    }
}

void ToggleButton::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, init, isOn, backgroundColorOff, backgroundColorOn, transformPositionOff,
        transformPositionOn, transitionSpeed, backgroundImage, toggleBtn, toggleBtnTransform);
}
