#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// What a web view reports, in this order for one showing: Opened, PageStarted, then
// PageLoaded or PageFailed, and Closed last, once.
enum class WebViewEvent {
    Opened,
    PageStarted,
    PageLoaded,
    PageFailed,
    Closed
};

template <>
struct EnumNames<WebViewEvent> {
    static constexpr std::pair<WebViewEvent, std::string_view> Members[] = {
        {WebViewEvent::Opened, "opened"},
        {WebViewEvent::PageStarted, "page_started"},
        {WebViewEvent::PageLoaded, "page_loaded"},
        {WebViewEvent::PageFailed, "page_failed"},
        {WebViewEvent::Closed, "closed"},
    };
};
