/*
 * Shows the rules page for the current language and opens the tutorial video in a web view. Start
 * wires the video button, while OnEnable prepares the pages each time the panel is shown.
 */
#include "settings/PanelNotification.h"

#include "home/HomeLinks.h"
#include "home/TutorialVideo.h"
#include "localisation/LocalizeManager.h"
#include "online/Analytics.h"
#include "platform/core/AppConfig.h"
#include "platform/device/WebView.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

void PanelNotification::Start()
{
    if (videoBtn) {
        videoBtn->OnClick().AddListener([this] { OnClickTutorialVideoButton(); });
    }
}

// Reads the language on each enabling, so a change made in between shows when the panel opens
// again. The scroll position is reset too.
void PanelNotification::OnEnable()
{
    if (scrollHelp) {
        scrollHelp->SetVerticalNormalizedPosition(1);
    }
    const bool japanese = LocalizeManager::GetNowSetting() == EnumLanguageSetting::Japanese;
    for (std::size_t i = 0; i < helpViews.size(); ++i) {
        if (helpViews[i]) {
            // Japanese turns on index 1 alone, other languages index 0 alone; a view at a higher
            // index is turned off.
            helpViews[i]->SetActive(japanese ? i == 1 : i == 0);
        }
    }
}

void PanelNotification::OnClickTutorialVideoButton()
{
    Analytics::SendEvent("rule_click_watch_video_help");
    ShowWebVideo(HomeLinks::TutorialVideo(LocalizeManager::GetSetting()));
}

void PanelNotification::ShowWebVideo(const std::string& url) { WebView::Open(url, TutorialVideo::Configuration()); }

void PanelNotification::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, videoBtn, helpViews, scrollHelp); }
