/*
 * Runs one page overlay at a time from a single shared state. Open closes the former page, builds
 * the new one, reports its first events and starts a timer; Loaded then reports the result. The
 * back action, the close button, Close and a replacing Open all end in ClosePage, which reports
 * Closed. Callbacks are queued through DeviceAnswer rather than called directly.
 */
#include "platform/device/WebView.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/core/AppConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Timers.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/UrlOpener.h"
#include "platform/device/WebPageView.h"
#include "platform/ui/Button.h"

namespace {

struct Page {
    std::uint64_t id = 0;
    std::string url;
    WebView::Callback callback;
    std::unique_ptr<DeviceModal> modal;
    Handle<WebPageView> view;
    Timers::TimerId loadTimer = 0;
};

// nextId only grows, so an id tells one showing from the others.
struct ViewState {
    std::uint64_t nextId = 1;
    std::unique_ptr<Page> page;
};

ViewState& State()
{
    static ViewState* state = new ViewState(); // outlives the scene's last objects
    return *state;
}

void Report(const WebView::Callback& callback, WebViewEvent e, const std::string& url)
{
    DeviceLog::Write("web_view", EnumToName(e), {{"url", url}});
    if (callback) {
        // The callback is copied into the queued answer, so the page may be destroyed before it is
        // called.
        DeviceAnswer::Later(0, [callback, e] { callback(e); });
    }
}

void ClosePage(const char* how)
{
    // Taking the page out first makes IsOpen false at once, and a second close during the teardown
    // finds nothing and returns, so Closed is reported once.
    auto page = std::move(State().page);
    if (!page) {
        return;
    }
    Timers::Cancel(page->loadTimer);
    DeviceLog::Write("web_view", "close", {{"url", page->url}, {"by", how}});
    // Callback and address are taken out here because Report still needs both after page.reset().
    auto callback = std::move(page->callback);
    const std::string url = page->url;
    page.reset();
    Report(callback, WebViewEvent::Closed, url);
}

void Build(Page& page, const WebViewConfiguration& config)
{
    page.modal = std::make_unique<DeviceModal>(WebView::LAYER_NAME, WebPageView::TEMPLATE, [] { ClosePage("back"); });
    auto& view = page.modal->View<WebPageView>();
    view.Configure(config, page.url);
    view.closeButton->OnClick().AddListener([] { ClosePage("close_button"); });
    view.browserButton->OnClick().AddListener([url = page.url] {
        DeviceLog::Write("web_view", "open_in_browser", {{"url", url}});
        UrlOpener::OpenURL(url);
    });
    page.view = &view;
}

void Loaded(std::uint64_t id, bool ok)
{
    auto& page = State().page;
    // A late timer must not mark a newer page: Loaded(1, ok) returns when the page now open has id
    // 2.
    if (!page || page->id != id) {
        return;
    }
    page->loadTimer = 0;
    if (WebPageView* view = page->view.Get()) {
        view->ShowLoaded(ok);
    }
    Report(page->callback, ok ? WebViewEvent::PageLoaded : WebViewEvent::PageFailed, page->url);
}

} // namespace

void WebView::Open(const std::string& url, const WebViewConfiguration& configuration, Callback callback)
{
    ClosePage("replaced");
    auto& s = State();
    auto page = std::make_unique<Page>();
    page->id = s.nextId++;
    page->url = url;
    page->callback = std::move(callback);
    DeviceLog::Write("web_view", "open",
        {{"url", url}, {"title", configuration.title}, {"clearCookies", configuration.clearCookies},
            {"clearCache", configuration.clearCache}});
    try {
        Build(*page, configuration);
    } catch (const std::exception& e) {
        // The caller hears it closed rather than wait for a page nobody can see.
        Log::Error(std::string("The web view cannot be shown: ") + e.what());
        DeviceLog::Write("web_view", "close", {{"url", url}, {"by", "failed"}});
        Report(page->callback, WebViewEvent::Closed, url);
        return;
    }
    Report(page->callback, WebViewEvent::Opened, url);
    Report(page->callback, WebViewEvent::PageStarted, url);
    // The result is settled here and the timer only delays it: a mail address opens the overlay
    // but ends in PageFailed.
    const bool ok = UrlOpener::IsWebAddress(url) && !AppConfig::GetBool("device.webView.fail", false);
    const double loadSeconds = AppConfig::GetDouble("device.webView.loadSeconds", 0.5);
    const std::uint64_t id = page->id;
    page->loadTimer = Timers::After(std::max(0.0, loadSeconds), [id, ok] { Loaded(id, ok); });
    // Stored only once built, so a failed Build leaves no page open.
    s.page = std::move(page);
}

bool WebView::IsOpen() { return State().page != nullptr; }

void WebView::Close() { ClosePage("call"); }
