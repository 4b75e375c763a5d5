#pragma once

#include <string>

// How a web view is shown. The overlay is always full screen and portrait on this
// desktop; the other settings change what it draws.
struct WebViewConfiguration {
    bool fullScreen = true;
    bool portrait = true;
    bool clearCookies = false;
    bool clearCache = false;
    std::string backgroundColor = "#FFFFFF";
    bool showNavigationBar = true;
    std::string navigationBarColor = "#3d3d5c";
    std::string title;
    bool showBackButton = true;
    bool showForwardButton = true;
    bool showCloseButton = true;
    bool supportMultipleWindows = false;
};
