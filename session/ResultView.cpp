/*
 * Fills the result screen from one exam result and controls how the player leaves it. Awake
 * prepares the ad gate and the buttons. Show then writes the figures, plays the jingle and hands
 * over to the rank check, after which the gauge fills and a review may be requested. Play again,
 * the second play button and home share one guarded exit, while share and settings leave the
 * screen open. A language change reruns only the worded texts.
 */
#include "session/ResultView.h"

#include <cmath>
#include <string>

#include "ads/AdInterstitialRoulette.h"
#include "ads/AdPool.h"
#include "ads/ResultAdGate.h"
#include "data/TableKeyValue.h"
#include "data/TableSetting.h"
#include "engine/NBackSettings.h"
#include "frame/ExternalAppReview.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/SwipeController.h"
#include "localisation/LocalizeManager.h"
#include "online/Analytics.h"
#include "online/RankChecker.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/PauseView.h"
#include "session/RadialFill.h"
#include "session/ResultPlayState.h"

namespace {

// The settings popup over the result screen, with no callback.
void OpenSettings() { PopupManager::Instance()->ShowPopup(PopupManager::SETTING_NAME, PopupManager::POPUP_FOLDER); }

void ShowScreen(ScreenName name)
{
    if (auto* screens = ScreenManager::Instance()) {
        screens->ShowScreen(name);
    }
}

void SetText(const Handle<Text>& label, const std::string& text)
{
    if (label) {
        label->SetText(text);
    }
}

// std::to_string on a float prints six decimals; going through an integer turns 12.0 into "12".
std::string CountText(float count) { return std::to_string(static_cast<long long>(count)); }

} // namespace

ResultView::ResultView() = default;

// Repeats the removal done in OnDisable and OnDestroy, so the manager holds no pointer to a
// destroyed view whichever way it ends.
ResultView::~ResultView() { LocalizeManager::RemoveObserver(*this); }

std::string ResultView::WholeText(float value)
{
    // Converting NaN or infinity to an integer is undefined, so both become a dash first.
    if (!std::isfinite(value)) {
        return "-";
    }
    // Halves away from zero, as the figures are rounded everywhere else.
    return std::to_string(static_cast<long long>(std::round(static_cast<double>(value))));
}

void ResultView::Awake()
{
    AdPool& pool = AdPool::instance();
    // Has to be in the pool before the gate is built below, which looks the ad up under the same
    // key.
    pool.SetAd<InterstitialAd>(AdPool::RESULT_AD, std::make_unique<AdInterstitialRoulette>(0, 2));
    if (auto* ad = pool[AdPool::RESULT_AD]) {
        ad->RequestAd();
    }
    for (auto [button, click] : {std::pair{playBtn.Get(), &ResultView::OnClickPlay},
             std::pair{playBtnIfLevelChange.Get(), &ResultView::OnClickPlayIfLevelChange},
             std::pair{shareBtn.Get(), &ResultView::OnClickShare}, std::pair{homeBtn.Get(), &ResultView::OnClickHome},
             std::pair{settingBtn.Get(), &ResultView::OnClickSetting}}) {
        if (button) {
            // The listener keeps its own copy of the member pointer, since the loop's pair is gone
            // by the time of a tap.
            button->OnClick().AddListener([this, click = click] { (this->*click)(); });
        }
    }
    // The cast gives null when the pool holds no ad of this type, and the gate is then built with
    // null.
    _gate = std::make_unique<ResultAdGate>(dynamic_cast<AdInterstitialRoulette*>(pool[AdPool::RESULT_AD]));
    if (playBtnIfLevelChange) {
        playBtnIfLevelChange->GameObject()->SetActive(false);
    }
    if (scoreFill) {
        scoreFill->Init();
    }
}

void ResultView::OnEnable() { LocalizeManager::AddObserver(*this); }

void ResultView::OnDisable() { LocalizeManager::RemoveObserver(*this); }

void ResultView::OnDestroy() { LocalizeManager::RemoveObserver(*this); }

void ResultView::OnUpdateLanguageSetting() { ShowWording(); }

void ResultView::ShowWording()
{
    // A language change can arrive before Show has supplied a result.
    if (!examResult) {
        return;
    }
    SetText(achievementTxt, examResult->GetResultTitle());
    // Built only for its label; the jingle is not repeated, because PlayBgm is a separate call.
    SetText(playTxt, ResultPlayState(state, *examResult).text);
}

void ResultView::Start()
{
    // The back key does nothing here.
    SwipeController::OnSwipe(*this, [] {});
}

void ResultView::Show(std::shared_ptr<ExamResult> result)
{
    if (!result) {
        return;
    }
    examResult = std::move(result);
    const ExamScoreTotal score = examResult->Score();
    resultAnal = ResultAnal(score);

    ShowWording();
    if (achievementTxt) {
        achievementTxt->SetColor(examResult->IsPassed() ? passedColor : failedColor);
    }
    SetText(scoreTxt, WholeText(score.Score()));
    SetText(scorePercentTxt, WholeText(score.Percentage()));
    if (percentUnit) {
        percentUnit->SetActive(!std::isnan(score.Percentage()));
    }
    // Adds the unit only to a real figure: 85 gives "85%", while NaN stays "-".
    const auto percent = [](float value) {
        const std::string whole = WholeText(value);
        return whole == "-" ? whole : whole + "%";
    };
    SetText(soundPercentageTxt, percent(score.Sound.Percentage()));
    SetText(soundCorrectTxt, CountText(score.Sound.Correct));
    SetText(soundIncorrectTxt, CountText(score.Sound.Incorrect));
    SetText(soundMissTxt, CountText(score.Sound.Miss));
    SetText(positionPercentageTxt, percent(score.Position.Percentage()));
    SetText(positionCorrectTxt, CountText(score.Position.Correct));
    SetText(positionIncorrectTxt, CountText(score.Position.Incorrect));
    SetText(positionMissTxt, CountText(score.Position.Miss));
    // Shows N as stored now; OnClickPlay raises or lowers it only on the way out.
    SetText(nLevelTxt, "N   =   " + TableSetting::Read(TableSetting::NLEVEL, "").Value);
    SetText(durationTxt, std::to_string(NBackSettings::Duration()));
    SetText(
        intervalTxt, PauseView::IntervalText(TableSetting::Read(TableSetting::INTERVAL, "").ChangeTypeValue<float>()));
    if (effectPerfect) {
        effectPerfect->SetActive(examResult->ShouldLevelUp());
    }

    const ResultPlayState ps(state, *examResult);
    ps.PlayBgm();
    if (playImg && ps.sprite) {
        playImg->SetSprite(ps.sprite);
    }
    if (playBtnIfLevelChange) {
        playBtnIfLevelChange->GameObject()->SetActive(ps.levelChange);
    }

    // The count before this result. OnRankChecked tests this value, so reviews fall on stored
    // counts of 3, 23, 43 and so on, and only after a passed session.
    _resultCount = TableKeyValue::Read(KeyName::ResultCount, "").ChangeTypeValue<int>();
    // The rank check may answer late. The handle covers a view that has gone, and _left covers one
    // the player has already left.
    Handle<ResultView> self(this);
    auto checked = [self] {
        if (self && !self->_left) {
            self->OnRankChecked();
        }
    };
    if (rankChecker) {
        rankChecker->CheckRank(checked);
    } else {
        // Without a checker the gauge and the review step follow at once.
        checked();
    }
    // Only the stored count moves on. The member keeps the old value, so the callback sees the
    // same number whether it runs before or after this write.
    TableKeyValue::Update(KeyName::ResultCount, _resultCount + 1);
}

void ResultView::OnRankChecked()
{
    if (scoreFill && examResult) {
        // The gauge takes a share, so 85 becomes 0.85; Fill clamps the value and leaves the gauge
        // empty for NaN.
        scoreFill->Fill(examResult->Score().Percentage() / 100);
    }
    if (examResult && examResult->IsPassed() && _resultCount % REVIEW_EVERY == REVIEW_AT) {
        ExternalAppReview().RequestAndroid();
    }
}

bool ResultView::Leave()
{
    if (_left) {
        return false;
    }
    // Set before the drop, so a rank answer arriving from here on is ignored by the callback made
    // in Show.
    _left = true;
    // A rank popup still to come would open over the next screen.
    if (rankChecker) {
        rankChecker->Drop();
    }
    return true;
}

void ResultView::OnClickPlay()
{
    // The result is tested first, so a tap before Show does not use up the single exit.
    if (!examResult || !Leave()) {
        return;
    }
    // Read once for both branches: 3 becomes 2 or 4, and 1 stays 1 on a level down. The new N is
    // stored before the gate opens, so the next game screen finds it in place.
    const int n = NBackSettings::NLevel();
    // N never goes below 1, whatever the packaged lower bound says: a game needs a trial N back.
    if (examResult->ShouldLevelDown() && n > 1) {
        TableSetting::Update(TableSetting::NLEVEL, std::to_string(n - 1));
    }
    if (examResult->ShouldLevelUp()) {
        TableSetting::Update(TableSetting::NLEVEL, std::to_string(n + 1));
    }
    // Captured by value, so the event can still be sent if the view is gone when the gate calls
    // back.
    const ResultAnal anal = resultAnal;
    _gate->Open([anal] { anal.SendPlay(); }, [] { ShowScreen(ScreenName::Main); });
}

void ResultView::OnClickPlayIfLevelChange()
{
    if (!Leave()) {
        return;
    }
    ShowScreen(ScreenName::Main);
}

void ResultView::OnClickShare()
{
    // Does not call Leave, so the player can share repeatedly and still use the exits.
    resultAnal.SendShare();
    _shareMobile.ShareScreen();
}

void ResultView::OnClickHome()
{
    if (!Leave()) {
        return;
    }
    // Neither callback captures the view, so both stay valid however long the gate holds them.
    _gate->Open([] { Analytics::SendEvent("home_result"); }, [] { ShowScreen(ScreenName::Home); });
}

void ResultView::OnClickSetting()
{
    Analytics::SendEvent("settings_result");
    OpenSettings();
}

void ResultView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, achievementTxt, scoreTxt, scorePercentTxt, soundPercentageTxt, soundCorrectTxt,
        soundIncorrectTxt, soundMissTxt, positionPercentageTxt, positionCorrectTxt, positionIncorrectTxt,
        positionMissTxt, nLevelTxt, durationTxt, intervalTxt, playTxt, scoreFill, playBtn, playBtnIfLevelChange,
        shareBtn, homeBtn, settingBtn, rankChecker, effectPerfect, percentUnit, playImg, state, passedColor,
        failedColor);
}
