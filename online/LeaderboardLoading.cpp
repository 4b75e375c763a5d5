/*
 * Switches between a turning indicator and a text notice by setting the alpha of two canvas
 * groups. Showing the indicator hides the notice at once, and hiding it may put the notice up
 * while the indicator fades out. Both fades share one tween slot, and each object is tested first,
 * so a template may leave some out.
 */
#include "online/LeaderboardLoading.h"

#include "platform/core/EngineTime.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

void LeaderboardLoading::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, canvasLoading, canvasNotice, noticeTxt, spinner);
}

void LeaderboardLoading::Awake()
{
    if (canvasLoading) {
        canvasLoading->SetAlpha(0);
    }
    if (canvasNotice) {
        canvasNotice->SetAlpha(0);
    }
}

void LeaderboardLoading::Update()
{
    // The alpha stays above zero during a fade-out, so the spinner turns until the indicator has
    // vanished. A frame of 0.05 s turns it by 18 degrees.
    if (spinner && canvasLoading && canvasLoading->Alpha() > 0) {
        spinner->SetLocalRotation(spinner->LocalRotation() - SPIN_SPEED * static_cast<float>(EngineTime::DeltaTime()));
    }
}

void LeaderboardLoading::ShowLoading()
{
    if (canvasNotice) {
        canvasNotice->SetAlpha(0);
    }
    if (canvasLoading) {
        // A fade-out still running would end over the new fade-in.
        _fade.Kill();
        _fade = TweenExtensions::FadeTo(canvasLoading.Get(), 1, FADE_SECONDS);
    }
}

void LeaderboardLoading::HideLoading(bool shouldShowNotice, const std::string& noticeMessage)
{
    if (canvasLoading) {
        _fade.Kill();
        _fade = TweenExtensions::FadeTo(canvasLoading.Get(), 0, FADE_SECONDS);
    }
    if (shouldShowNotice) {
        if (canvasNotice) {
            canvasNotice->SetAlpha(1);
        }
        if (noticeTxt) {
            noticeTxt->SetText(noticeMessage);
        }
    }
}
