/*
 * Runs the rules popup: Start wires the buttons and requests the banner, while OnEnable resets
 * what depends on the moment of opening, namely the scroll position, the language page and the
 * back actions. The back button, the back key and the swipe all end in OnClickBack, which closes
 * the popup and then tells whoever set OnBack. OnDestroy hides the banner.
 */
#include "home/HelpView.h"

#include <memory>

#include "ads/AdBanner.h"
#include "ads/AdPool.h"
#include "frame/PopupManager.h"
#include "frame/SwipeController.h"
#include "home/TutorialVideo.h"
#include "localisation/LocalizeManager.h"
#include "online/Analytics.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

void HelpView::Start()
{
    if (backBtn) {
        backBtn->OnClick().AddListener([this] { OnClickBack(); });
    }
    if (videoBtn) {
        videoBtn->OnClick().AddListener([this] { OnClickTutorialVideoButton(); });
    }
    // The pool takes ownership of the banner, so it is looked up by name here and again in
    // OnDestroy.
    AdPool::instance().SetAd<BannerView>(AD_NAME, std::make_unique<AdBanner>());
    if (auto* banner = AdPool::instance()[AD_NAME]) {
        banner->RequestAd();
    }
}

void HelpView::OnEnable()
{
    if (scrollHelp) {
        scrollHelp->SetVerticalNormalizedPosition(1);
    }
    const bool japanese = LocalizeManager::GetSetting() == EnumLanguageSetting::Japanese;
    for (std::size_t i = 0; i < helpViews.size(); ++i) {
        if (helpViews[i]) {
            // In English, page 0 gives false == false and shows, page 1 gives true == false and
            // hides; Japanese turns both round.
            helpViews[i]->SetActive((i == 1) == japanese);
        }
    }
    PopupManager::SetBackAction(*this, [this] { OnClickBack(); });
    // Once the popup has gone, the key closes whatever popup is newest and nothing
    // else: the screen below has no back action until it installs its own again.
    SwipeController::OnSwipe(
        *this, [this] { OnClickBack(); },
        [] {
            if (!PopupManager::Instance()->Actives().empty()) {
                PopupManager::Hide();
            }
        });
}

void HelpView::OnClickTutorialVideoButton()
{
    Analytics::SendEvent("rule_click_watch_video_help");
    TutorialVideo::Open();
}

void HelpView::OnClickBack()
{
    if (_left) {
        return;
    }
    // Set before Hide and the callback, so that a call back into this method from either one
    // returns at once.
    _left = true;
    PopupManager::Hide();
    if (OnBack) {
        OnBack();
    }
}

void HelpView::OnDestroy()
{
    if (auto* banner = AdPool::instance()[AD_NAME]) {
        banner->HideAd();
    }
    Log::Write("HelpView OnDestroy");
}

void HelpView::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, backBtn, videoBtn, helpViews, scrollHelp); }
