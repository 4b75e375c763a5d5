/*
 * Runs the pause popup: it shows the stored interval and N, saves slider changes as they happen
 * and sends continue and cancel through one guarded exit. Awake wires the controls, and Show then
 * supplies the callback and the current settings. Leave lets the first exit hide the popup and go
 * on to the callback or the home screen. While the rules popup is open, Update watches its handle
 * so that it can take the swipe action back afterwards.
 */
#include "session/PauseView.h"

#include "data/TableSetting.h"
#include "data/ValueText.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/SoundManager.h"
#include "frame/SwipeController.h"
#include "online/Analytics.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

std::string PauseView::IntervalText(float interval) { return ValueText::OneDecimal(interval); }

void PauseView::Awake()
{
    PopupManager::SetBackAction(*this, [this] { OnClickContinueButton(); });
    if (continueBtn) {
        continueBtn->OnClick().AddListener([this] { OnClickContinueButton(); });
    }
    if (helpBtn) {
        helpBtn->OnClick().AddListener([this] { OnClickHelpButton(); });
    }
    if (cancelBtn) {
        cancelBtn->OnClick().AddListener([this] { OnClickCancelButton(); });
    }
    if (intervalSlider) {
        intervalSlider->onValueChanged.AddListener([this](float value) { OnSliderValueChanged(value); });
    }
}

void PauseView::Show(IPopupAd* adBase, Action callback)
{
    adRoulette = dynamic_cast<IAdBase<>*>(adBase);
    onContinue = std::move(callback);
    const float interval = TableSetting::Read(TableSetting::INTERVAL, "").ChangeTypeValue<float>();
    // Opening the popup changes nothing: the first value comes without notice.
    if (intervalSlider) {
        // The slider counts tenths, so a stored 1.5 sets it to 15. A notifying call would run
        // OnSliderValueChanged, with its write, event and sound.
        intervalSlider->SetValueWithoutNotify(interval * 10);
    }
    if (intervalTxt) {
        intervalTxt->SetText(IntervalText(interval));
    }
    if (levelTxt) {
        levelTxt->SetText("N   =   " + TableSetting::Read(TableSetting::NLEVEL, "").Value);
    }
    InstallBack();
}

void PauseView::InstallBack()
{
    SwipeController::OnSwipe(*this, [this] { OnClickContinueButton(); });
}

void PauseView::Update()
{
    // The rules popup takes the back key while it is open; once it has gone, back
    // means continue again.
    if (_rulesOpen && !_rules) {
        // Cleared first, so the action is installed once per closed rules popup and not on each
        // frame. A popup that has already left must not take the action from the screen that
        // follows.
        _rulesOpen = false;
        if (!_left) {
            InstallBack();
        }
    }
}

void PauseView::OnSliderValueChanged(float value)
{
    // Back from tenths: a slider value of 15 is shown and stored as 1.5.
    const float interval = value / 10;
    if (intervalTxt) {
        intervalTxt->SetText(IntervalText(interval));
    }
    TableSetting::Update(TableSetting::INTERVAL, ValueText::FromFloat(interval));
    Analytics::SendEvent("settings_adjustSpeed");
    if (auto* sound = SoundManager::Instance()) {
        sound->PlaySfxOneShot("SfxSwipe", 2);
    }
}

bool PauseView::Leave()
{
    if (_left) {
        return false;
    }
    // Set before Hide, so an exit triggered from within Hide already gets false.
    _left = true;
    PopupManager::Hide();
    return true;
}

void PauseView::OnClickContinueButton()
{
    if (!Leave()) {
        return;
    }
    if (onContinue) {
        // Moved to a local first, so the callable stays alive while it runs, even if running it
        // destroys this popup.
        auto action = std::move(onContinue);
        action();
    }
}

void PauseView::OnClickHelpButton()
{
    Analytics::SendEvent("rule_pause");
    _rules = PopupManager::Instance()->ShowPopup(PopupManager::HELP_NAME, PopupManager::POPUP_FOLDER);
    // Stays false when no popup came back, so Update does not reinstall an action that was never
    // replaced.
    _rulesOpen = static_cast<bool>(_rules);
}

void PauseView::OnClickCancelButton()
{
    // Shares the guard with continue; on this path onContinue is never called.
    if (!Leave()) {
        return;
    }
    // No ad is handed in by the game screen; the session is dropped without a record.
    if (auto* screens = ScreenManager::Instance()) {
        screens->ShowScreen(ScreenName::Home);
    }
    Analytics::SendEvent("cancel_pause");
}

void PauseView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, levelTxt, continueBtn, helpBtn, cancelBtn, intervalSlider, intervalTxt);
}
