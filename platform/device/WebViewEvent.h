#pragma once

// What a web view reports, in this order for one showing: Opened, PageStarted, then
// PageLoaded or PageFailed, and Closed last, once.
enum class WebViewEvent {
    Opened,
    PageStarted,
    PageLoaded,
    PageFailed,
    Closed
};
