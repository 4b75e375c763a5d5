#pragma once

#include "platform/device/WebView.h"
#include "platform/device/WebViewConfiguration.h"

// The tutorial video in the full-screen web view, in the interface language's version.
class TutorialVideo {
public:
    static WebViewConfiguration Configuration();
    static void Open(WebView::Callback callback = {});
};
