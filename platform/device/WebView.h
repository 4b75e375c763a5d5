#pragma once

#include <functional>
#include <string>

#include "platform/device/WebViewConfiguration.h"
#include "platform/device/WebViewEvent.h"

// A full-screen web view, drawn in the program: a navigation bar with the title and a
// close button, the address, and a button that opens the page in the desktop's
// browser (this desktop plays no video itself). While it is shown it owns every touch
// and key; back closes it. Its one callback hears each event on the main thread in a
// later frame; loading takes "device.webView.loadSeconds" and fails when
// "device.webView.fail" is set or the address is not http or https. Opening another
// page while one is shown closes the first. Each event is a line of the device log.
class WebView {
public:
    using Callback = std::function<void(WebViewEvent)>;

    static void Open(const std::string& url, const WebViewConfiguration& configuration, Callback callback = {});
    static bool IsOpen();
    static void Close();

    static constexpr const char* LAYER_NAME = "WebView";
};
