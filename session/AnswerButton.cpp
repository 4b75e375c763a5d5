/*
 * Shows the verdict on an answer through colour, sound and short tweens. Each of the three
 * verdicts first calls InitShow, which makes the background opaque and starts its fade, and then
 * recolours the background while it fades. InitState brings the button back to rest before a game,
 * and SetEnabled opens or locks it between those points.
 */
#include "session/AnswerButton.h"

#include <algorithm>

#include "data/TableSetting.h"
#include "engine/NBackSettings.h"
#include "frame/SoundManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

void SetAlpha(Graphic* graphic, float alpha)
{
    if (graphic) {
        Color c = graphic->GetColor();
        c.a = alpha;
        graphic->SetColor(c);
    }
}

void PlaySfx(const char* name)
{
    if (auto* sound = SoundManager::Instance()) {
        sound->PlaySfx(name);
    }
}

} // namespace

void AnswerButton::SetBackgroundHue(const Color& color)
{
    if (answerBgImg) {
        answerBgImg->SetColor({color.r, color.g, color.b, answerBgImg->GetColor().a});
    }
}

void AnswerButton::InitState()
{
    // Tweens on the parts are ended before the alphas are set below; a fade still running would
    // write over them.
    for (const Component* part :
        {static_cast<const Component*>(answerBtn.Get()), static_cast<const Component*>(answerBgImg.Get()),
            static_cast<const Component*>(answerIconImg.Get()), static_cast<const Component*>(answerTxt.Get())}) {
        if (part) {
            TweenExtensions::Kill(part);
        }
    }
    if (tokenSource) {
        tokenSource->Cancel();
    }
    if (answerBtn) {
        answerBtn->SetInteractable(true);
    }
    SetAlpha(answerBgImg.Get(), 0);
    SetAlpha(answerIconImg.Get(), 1);
    SetAlpha(answerTxt.Get(), 1);
    if (answerImg) {
        answerImg->SetColor(originalColor);
    }
    SetBackgroundHue(originalColor);
}

void AnswerButton::InitShow()
{
    if (!answerBgImg) {
        return;
    }
    SetBackgroundHue(originalColor);
    // An earlier flash may have left any alpha, and recolouring keeps it, so the background is
    // made opaque again before the new fade.
    SetAlpha(answerBgImg.Get(), 1);
    // A short interval leaves no time to fade: the flash is gone at once.
    const double fade = std::max(0.0, NBackSettings::Interval() - 0.5);
    // With an interval of 3 the fade takes 2.5, so the background is clear 0.5 before the interval
    // ends. InQuad starts slowly, which keeps the verdict's colour strong at first.
    TweenExtensions::FadeTo(answerBgImg.Get(), 0, fade).SetEase(Ease::InQuad);
}

void AnswerButton::ShowCorrect()
{
    // InitShow comes before the verdict's colour because it sets the hue back to originalColor.
    InitShow();
    PlaySfx("SfxCorrect");
    SetBackgroundHue(correctColor);
    // A locked button still gets the colour and the sound, but its icon does not pulse.
    if (answerBtn && answerBtn->Interactable() && answerIconImg) {
        RectTransform* icon = answerIconImg->Transform();
        Sequence pulse = Tweens::NewSequence();
        pulse.Append(TweenExtensions::ScaleTo(icon, {1.3f, 1.3f, 1}, 0.1));
        pulse.Append(TweenExtensions::ScaleTo(icon, {1, 1, 1}, 0.1));
        pulse.SetLink(answerIconImg->Lifetime());
        pulse.SetTarget(answerIconImg->GameObject());
    }
}

void AnswerButton::ShowMiss()
{
    InitShow();
    PlaySfx("SfxWrong");
    SetBackgroundHue(wrongColor);
    // Icon and text are both optional, so each present one gets its own blink: down to 0.1 and
    // back to full in 0.2 seconds.
    for (Graphic* part : {answerIconImg.Get(), static_cast<Graphic*>(answerTxt.Get())}) {
        if (!part) {
            continue;
        }
        Sequence blink = Tweens::NewSequence();
        blink.Append(TweenExtensions::FadeTo(part, 0.1f, 0.1));
        blink.Append(TweenExtensions::FadeTo(part, 1, 0.1));
        blink.SetLink(part->Lifetime());
        blink.SetTarget(part->GameObject());
    }
}

void AnswerButton::ShowTimeOver()
{
    InitShow();
    PlaySfx("SfxTimer");
    // With the setting off, which is the default, the sound still plays and the flash stays in the
    // resting colour that InitShow gave it.
    if (TableSetting::Read(TableSetting::ENABLE_CORRECTION, "False").ChangeTypeValue<bool>()) {
        SetBackgroundHue(timeOverColor);
    }
}

void AnswerButton::SetEnabled(bool enable)
{
    if (answerBtn) {
        answerBtn->SetInteractable(enable);
    }
    // Only the hue changes here; a flash in progress keeps its alpha and fades out in the resting
    // colour.
    SetBackgroundHue(originalColor);
    const float alpha = enable ? 1.0f : 0.1f;
    for (Graphic* part : {answerIconImg.Get(), static_cast<Graphic*>(answerTxt.Get())}) {
        if (part) {
            TweenExtensions::FadeTo(part, alpha, 0.1);
        }
    }
}

void AnswerButton::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, answerBtn, answerImg, answerBgImg, answerIconImg, answerTxt, originalColor, correctColor,
        wrongColor, timeOverColor);
}
