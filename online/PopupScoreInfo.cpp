/*
 * Fills the detail popup from one score: each figure becomes label text, and three of them also
 * drive ring gauges that are tweened up from empty. Init does all of it in one pass and keeps no
 * pointer to the score, so the caller's object need only live through the call. Awake gives the
 * button and the back action the same way out.
 */
#include "online/PopupScoreInfo.h"

#include <algorithm>
#include <cmath>

#include "frame/PopupManager.h"
#include "online/ScoreFormat.h"
#include "platform/scene/FieldReader.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

void SetLabel(const Handle<Text>& label, const std::string& text)
{
    if (label) {
        label->SetText(text);
    }
}

} // namespace

void PopupScoreInfo::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, score, scorePercentage, nLevel, duration, interval, soundPercentage, positionPercentage,
        scoreRadial, soundRadial, positionRadial, okBtn, fillDuration);
}

void PopupScoreInfo::Awake()
{
    PopupManager::SetBackAction(*this, [this] { OnClickOk(); });
    if (okBtn) {
        // The lifetime token is tested before `this` is touched, as the button may still call
        // after this component has gone.
        okBtn->OnClick().AddListener([this, life = Lifetime()] {
            if (!life.expired()) {
                OnClickOk();
            }
        });
    }
}

void PopupScoreInfo::OnClickOk() { PopupManager::Instance()->HidePopup(); }

void PopupScoreInfo::Fill(const Handle<Image>& gauge, float percent)
{
    if (!gauge) {
        return;
    }
    // A channel without a decided match has no percentage; its ring stays empty.
    const float target = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
    // A tween left from an earlier Init is stopped first; otherwise two of them would write the
    // same fill.
    TweenExtensions::Kill(gauge.Get());
    gauge->SetFillAmount(0);
    TweenExtensions::FillTo(gauge.Get(), target, fillDuration);
}

void PopupScoreInfo::Init(const Score& temp)
{
    SetLabel(score, ScoreFormat::WholeNumber(temp.Points));
    SetLabel(scorePercentage, ScoreFormat::WholeNumber(temp.PointsPercentage));
    // Percentages run from 0 to 100, the fill from 0 to 1: 85 becomes 0.85, and 120 becomes 1.2,
    // which Fill clamps to 1.
    Fill(scoreRadial, temp.PointsPercentage / 100);
    SetLabel(nLevel, "N   =   " + std::to_string(temp.NLevel));
    SetLabel(duration, ScoreFormat::WholeNumber(temp.Duration));
    SetLabel(interval, ScoreFormat::WholeNumber(temp.Interval));
    SetLabel(soundPercentage, ScoreFormat::WholeNumber(temp.SoundPercentage));
    Fill(soundRadial, temp.SoundPercentage / 100);
    SetLabel(positionPercentage, ScoreFormat::WholeNumber(temp.PositionPercentage));
    Fill(positionRadial, temp.PositionPercentage / 100);
}
