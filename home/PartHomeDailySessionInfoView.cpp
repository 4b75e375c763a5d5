/*
 * Opens and closes the daily goal panel by tweening the scale of its own object. Awake connects
 * two groups of buttons, one to the toggle and one to Hide, and both ways end in ScaleTo.
 * `isActive` holds the state last asked for, not what the tween has reached.
 */
#include "home/PartHomeDailySessionInfoView.h"

#include "frame/TweenService.h"
#include "platform/scene/FieldReader.h"
#include "platform/tween/TweenExtensions.h"

void PartHomeDailySessionInfoView::Awake()
{
    // The callbacks hold a handle and test it, so a press after the panel is gone does nothing.
    Handle<PartHomeDailySessionInfoView> self(this);
    for (auto& button : toggleBtns) {
        if (button) {
            button->OnClick().AddListener([self] {
                if (self) {
                    self->ToggleDailySessionInfo();
                }
            });
        }
    }
    for (auto& button : hideBtns) {
        if (button) {
            button->OnClick().AddListener([self] {
                if (self) {
                    self->Hide();
                }
            });
        }
    }
}

void PartHomeDailySessionInfoView::ToggleDailySessionInfo()
{
    if (isActive) {
        Hide();
        return;
    }
    // Set before the tween ends: a second tap during the 0.1 seconds of opening already counts as
    // a close.
    isActive = true;
    ScaleTo(OPEN_SCALE, OPEN_SECONDS, Ease::OutBack);
}

void PartHomeDailySessionInfoView::Hide()
{
    isActive = false;
    // Closing only shrinks the panel to nothing; its object is not deactivated.
    ScaleTo(0, CLOSE_SECONDS, Ease::Linear);
}

void PartHomeDailySessionInfoView::ScaleTo(float scale, float duration, Ease ease)
{
    // A quick second tap must not leave the first tween writing after the second ends.
    TweenExtensions::Kill(GameObject());
    TweenService::Instance().Initialize(GameObject()).Scale({scale, scale, scale}, duration, 0, ease);
}

void PartHomeDailySessionInfoView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, levelTexts, checkImages, toggleBtns, hideBtns);
}
