/*
 * Opens the tutorial page with a configuration built afresh for each call. The language is read at
 * the moment of opening, so a change of it counts from the next showing on.
 */
#include "home/TutorialVideo.h"

#include "home/HomeLinks.h"
#include "localisation/LocalizeManager.h"

WebViewConfiguration TutorialVideo::Configuration()
{
    WebViewConfiguration configuration;
    configuration.fullScreen = true;
    configuration.portrait = true;
    // Every showing starts as a first visit.
    configuration.clearCookies = true;
    configuration.clearCache = true;
    configuration.backgroundColor = "#FFFFFF";
    configuration.showNavigationBar = true;
    configuration.navigationBarColor = "#3d3d5c";
    configuration.title = "NBack Tutorial";
    // With back and forward hidden, the close button is the one control left on the bar.
    configuration.showBackButton = false;
    configuration.showForwardButton = false;
    configuration.showCloseButton = true;
    configuration.supportMultipleWindows = false;
    return configuration;
}

void TutorialVideo::Open(WebView::Callback callback)
{
    WebView::Open(HomeLinks::TutorialVideo(LocalizeManager::GetSetting()), Configuration(), std::move(callback));
}
