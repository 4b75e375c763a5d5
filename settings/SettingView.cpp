/*
 * Fills one page of settings from storage and turns its controls' events into stored values,
 * popups or a way out of the app. Awake fills the controls, attaches the listeners and requests
 * the banner; Start joins the language observers and begins the watch on the privacy row.
 * OnDestroy hides the banner and leaves the observers. Two flags keep the exit and the observer
 * removal from being done when they should not.
 */
#include "settings/SettingView.h"

#include "ads/AdBanner.h"
#include "ads/AdPool.h"
#include "ads/ConsentWrapper.h"
#include "data/SettingJobQueue.h"
#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "data/ValueText.h"
#include "frame/ExternalAppReview.h"
#include "frame/FilterBtnGroup.h"
#include "frame/PopupManager.h"
#include "frame/SoundManager.h"
#include "home/NicknameEditor.h"
#include "localisation/LocalizeManager.h"
#include "online/Analytics.h"
#include "platform/core/AppConfig.h"
#include "platform/core/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "settings/GamePanelDuration.h"
#include "settings/GamePanelInterval.h"
#include "settings/GroupLanguage.h"
#include "settings/GroupPrivacy.h"
#include "settings/GroupSupport.h"
#include "settings/SettingRemindView.h"

namespace {

void PlaySwipe()
{
    if (auto* sound = SoundManager::Instance()) {
        sound->PlaySfxOneShot("SfxSwipe", 2);
    }
}

} // namespace

SettingView::SettingView() = default;

SettingView::~SettingView() = default;

void SettingView::Awake()
{
    // The popup manager's back action and the back button lead to the same GoBack, so its closed
    // flag covers both ways out.
    PopupManager::SetBackAction(*this, [this] { GoBack(); });
    if (backBtn) {
        backBtn->OnClick().AddListener([this] { GoBack(); });
    }
    if (nameBtn) {
        nameBtn->OnClick().AddListener([this] { EditNickname(); });
    }
    // What an earlier view posted lands before this one reads it.
    SettingJobQueue::WaitIdle();
    const float interval = TableSetting::Read(TableSetting::INTERVAL, "").ChangeTypeValue<float>();
    const int duration = TableSetting::Read(TableSetting::DURATION, "").ChangeTypeValue<int>();
    // Each slider takes its first value before it listens, so opening stores nothing.
    if (intervalValue) {
        intervalValue->SetText(ValueText::OneDecimal(interval));
    }
    if (intervalSlider) {
        // The slider counts in tenths, so a stored interval of 1.5 puts it at 15.
        intervalSlider->SetValueWithoutNotify(interval * 10);
        intervalSlider->onValueChanged.AddListener([this](float value) { IntervalChange(value); });
    }
    if (durationValue) {
        durationValue->SetText(std::to_string(duration));
    }
    if (durationSlider) {
        durationSlider->SetValueWithoutNotify(static_cast<float>(duration));
        durationSlider->onValueChanged.AddListener([this](float value) { DurationChange(value); });
    }
    if (remindView) {
        remindView->Show();
    }
    if (languageGroup) {
        // The mark follows the interface language: a fresh install in Chinese keeps the
        // English letter voice, and a mark on English would tell the player otherwise.
        languageGroup->Set(GroupLanguage::ValueOf(LocalizeManager::GetNowSetting()));
        languageGroup->AddListener([this](FilterBtnGroup* group, const std::string& value) { Listen(group, value); });
    }
    if (privacyOptionBtn) {
        privacyOptionBtn->OnClick().AddListener([this] { ShowPrivacyOption(); });
    }
    if (contactButton) {
        contactButton->OnClick().AddListener([this] { ShowContact(); });
    }
    if (reviewButton) {
        reviewButton->OnClick().AddListener([this] { ShowReview(); });
    }
    ShowNickname();
    // The pool keeps the first ad registered under a key. On a later visit the new banner is not
    // taken up, and the lookup below returns the earlier one, which gets the request.
    AdPool::instance().SetAd<BannerView>(AD_NAME, std::make_unique<AdBanner>());
    if (auto* banner = AdPool::instance()[AD_NAME]) {
        banner->RequestAd();
    }
}

void SettingView::Start()
{
    LocalizeManager::AddObserver(*this);
    _observing = true;
    // The view owns the returned watcher, so it lasts no longer than the view.
    _consent = GroupPrivacy::WatchRow(privacyOptionBtn);
}

void SettingView::OnDestroy()
{
    // The banner is hidden, not destroyed: it stays in the pool for the next visit. Hiding also
    // counts while a load is still running, as the banner then stays off the screen when it
    // arrives.
    if (auto* banner = AdPool::instance()[AD_NAME]) {
        banner->HideAd();
    }
    // Only a view whose Start has run is among the observers.
    if (_observing) {
        LocalizeManager::RemoveObserver(*this);
        _observing = false;
    }
    Log::Write("SettingView: OnDestroy");
}

void SettingView::ShowNickname()
{
    if (nameTxt) {
        nameTxt->SetPlayerText(TableUser::Read().Nickname);
    }
}

void SettingView::GoBack()
{
    // Back leaves once: a second Hide would close what lies below the view.
    if (_closed) {
        return;
    }
    // Set before Hide, so a second back that arrives while the popup is being hidden returns at
    // once.
    _closed = true;
    PopupManager::Hide();
    if (BackCallback) {
        BackCallback();
    }
}

void SettingView::EditNickname()
{
    // The editor's callback may come after the view has gone, so it holds a handle it can test
    // instead of the bare pointer.
    Handle<SettingView> self(this);
    NicknameEditor::Open([self] {
        if (self) {
            self->ShowNickname();
        }
    });
}

void SettingView::IntervalChange(float value)
{
    // Apply gets the slider's own value, not seconds: for an interval of 1.5 it receives 15.
    GamePanelInterval::Apply(intervalValue.Get(), value);
    PlaySwipe();
}

void SettingView::DurationChange(float value)
{
    GamePanelDuration::Apply(durationValue.Get(), value);
    PlaySwipe();
}

void SettingView::Listen(FilterBtnGroup*, const std::string& value) { GroupLanguage::SetLanguage(value); }

void SettingView::ShowPrivacyOption() { ConsentWrapper::ConsentShowPrivacyOptions(); }

void SettingView::ShowContact() { UrlOpener::OpenURL("mailto:" + AppConfig::GetString(GroupSupport::SUPPORT_MAIL)); }

void SettingView::ShowReview() { ExternalAppReview().ShowReview(); }

// A language change writes only the nickname again here; the other texts are not touched.
void SettingView::OnUpdateLanguageSetting() { ShowNickname(); }

void SettingView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, backBtn, nameTxt, nameBtn, intervalSlider, intervalValue, durationSlider, durationValue,
        remindView, languageGroup, privacyOptionBtn, contactButton, reviewButton);
}
