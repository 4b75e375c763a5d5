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

void PopupScoreInfo::ReadFields(PopupScoreInfo& popup, FieldReader& fields)
{
    fields.Ref("score", popup.score);
    fields.Ref("scorePercentage", popup.scorePercentage);
    fields.Ref("nLevel", popup.nLevel);
    fields.Ref("duration", popup.duration);
    fields.Ref("interval", popup.interval);
    fields.Ref("soundPercentage", popup.soundPercentage);
    fields.Ref("positionPercentage", popup.positionPercentage);
    fields.Ref("scoreRadial", popup.scoreRadial);
    fields.Ref("soundRadial", popup.soundRadial);
    fields.Ref("positionRadial", popup.positionRadial);
    fields.Ref("okBtn", popup.okBtn);
    popup.fillDuration = fields.Float("fillDuration", popup.fillDuration);
}

void PopupScoreInfo::Awake()
{
    PopupManager::SetBackAction(*this, [this] { OnClickOk(); });
    if (okBtn) {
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
    TweenExtensions::Kill(gauge.Get());
    gauge->SetFillAmount(0);
    TweenExtensions::FillTo(gauge.Get(), target, fillDuration);
}

void PopupScoreInfo::Init(const Score& temp)
{
    SetLabel(score, ScoreFormat::WholeNumber(temp.Points));
    SetLabel(scorePercentage, ScoreFormat::WholeNumber(temp.PointsPercentage));
    Fill(scoreRadial, temp.PointsPercentage / 100);
    SetLabel(nLevel, "N   =   " + std::to_string(temp.NLevel));
    SetLabel(duration, ScoreFormat::WholeNumber(temp.Duration));
    SetLabel(interval, ScoreFormat::WholeNumber(temp.Interval));
    SetLabel(soundPercentage, ScoreFormat::WholeNumber(temp.SoundPercentage));
    Fill(soundRadial, temp.SoundPercentage / 100);
    SetLabel(positionPercentage, ScoreFormat::WholeNumber(temp.PositionPercentage));
    Fill(positionRadial, temp.PositionPercentage / 100);
}
