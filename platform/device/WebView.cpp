#include "platform/device/WebView.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/core/AppConfig.h"
#include "platform/core/Color.h"
#include "platform/core/Timers.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/DeviceTexts.h"
#include "platform/device/DeviceWidgets.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

struct Page {
    std::uint64_t id = 0;
    std::string url;
    WebView::Callback callback;
    std::unique_ptr<DeviceModal> modal;
    Handle<Text> status;
    Handle<GameObject> browserButton;
    Timers::TimerId loadTimer = 0;
};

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
        DeviceAnswer::Later(0, [callback, e] { callback(e); });
    }
}

void ClosePage(const char* how)
{
    auto page = std::move(State().page);
    if (!page) {
        return;
    }
    Timers::Cancel(page->loadTimer);
    DeviceLog::Write("web_view", "close", {{"url", page->url}, {"by", how}});
    auto callback = std::move(page->callback);
    const std::string url = page->url;
    page.reset();
    Report(callback, WebViewEvent::Closed, url);
}

void Build(Page& page, const WebViewConfiguration& config)
{
    page.modal = std::make_unique<DeviceModal>(
        WebView::LAYER_NAME, [] { ClosePage("back"); }, 1);
    GameObject* layer = page.modal->Layer();
    const Color background = Color::Parse(config.backgroundColor).value_or(DeviceWidgets::SURFACE);
    layer->GetComponent<Image>()->SetColor(background);

    float top = 0;
    if (config.showNavigationBar) {
        GameObject* bar = GameObject::Create("NavigationBar", layer);
        bar->Transform()->SetAnchorMin({0, 1});
        bar->Transform()->SetAnchorMax({1, 1});
        bar->Transform()->SetPivot({0.5f, 1});
        bar->Transform()->SetSizeDelta({0, 170});
        bar->AddComponent<Image>()->SetColor(Color::Parse(config.navigationBarColor).value_or(DeviceWidgets::INK));
        GameObject* title = DeviceWidgets::Place(bar, "Title", {0, 0}, {700, 110});
        DeviceWidgets::Label(title, "Text", config.title, 52, DeviceWidgets::SURFACE, true);
        if (config.showCloseButton) {
            GameObject* close = DeviceWidgets::Place(bar, "CloseButton", {0, 0}, {150, 150});
            close->Transform()->SetAnchorMin({1, 0.5f});
            close->Transform()->SetAnchorMax({1, 0.5f});
            close->Transform()->SetAnchoredPosition({-90, 0});
            auto* glyph = DeviceWidgets::Label(close, "Text", "\u2715", 64, DeviceWidgets::SURFACE);
            glyph->SetRaycastTarget(true);
            close->AddComponent<Button>()->OnClick().AddListener([] { ClosePage("close_button"); });
        }
        top = 170;
    }

    GameObject* body = GameObject::Create("Body", layer);
    DeviceWidgets::Stretch(body);
    body->Transform()->SetSizeDelta({0, -top});
    body->Transform()->SetAnchoredPosition({0, -top / 2});

    GameObject* address = DeviceWidgets::Card(body, "Address", {0, 0}, {952, 110}, DeviceWidgets::BACKGROUND, 55);
    address->Transform()->SetAnchorMin({0.5f, 1});
    address->Transform()->SetAnchorMax({0.5f, 1});
    address->Transform()->SetAnchoredPosition({0, -110});
    auto* addressText = DeviceWidgets::Label(address, "Text", page.url, 34, DeviceWidgets::INK_SOFT);
    addressText->SetWrap(false);
    addressText->Transform()->SetSizeDelta({-60, 0});

    GameObject* screen = DeviceWidgets::Card(body, "Player", {0, 200}, {952, 536}, DeviceWidgets::INK, 24);
    GameObject* play = DeviceWidgets::Place(screen, "Play", {0, 0}, {200, 200});
    DeviceWidgets::Label(play, "Text", "\u25B6", 140, DeviceWidgets::SURFACE);

    GameObject* status = DeviceWidgets::Place(body, "Status", {0, -200}, {900, 180});
    page.status = DeviceWidgets::Label(
        status, "Text", DeviceTexts::Pick("Loading…", "読み込み中…", "正在加载…"), 44, DeviceWidgets::INK_SOFT);

    Button* browser = DeviceWidgets::PillButton(body, "OpenInBrowserButton",
        DeviceTexts::Pick("Open in browser", "ブラウザで開く", "在浏览器中打开"), {0, -420}, {700, 160}, true);
    const std::string url = page.url;
    browser->OnClick().AddListener([url] {
        DeviceLog::Write("web_view", "open_in_browser", {{"url", url}});
        UrlOpener::OpenURL(url);
    });
    page.browserButton = browser->GameObject();
    browser->GameObject()->SetActive(false);
}

void Loaded(std::uint64_t id, bool ok)
{
    auto& page = State().page;
    if (!page || page->id != id) {
        return;
    }
    page->loadTimer = 0;
    if (Text* status = page->status.Get()) {
        status->SetText(ok
                ? DeviceTexts::Pick("This video plays in your browser.", "この動画はブラウザで再生されます。",
                      "此视频将在浏览器中播放。")
                : DeviceTexts::Pick("This page cannot be shown.", "このページは表示できません。", "无法显示此页面。"));
    }
    if (GameObject* button = page->browserButton.Get()) {
        button->SetActive(ok);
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
    Build(*page, configuration);
    Report(page->callback, WebViewEvent::Opened, url);
    Report(page->callback, WebViewEvent::PageStarted, url);
    const bool ok = UrlOpener::IsWebAddress(url) && !AppConfig::GetBool("device.webView.fail", false);
    const double loadSeconds = AppConfig::GetDouble("device.webView.loadSeconds", 0.5);
    const std::uint64_t id = page->id;
    page->loadTimer = Timers::After(std::max(0.0, loadSeconds), [id, ok] { Loaded(id, ok); });
    s.page = std::move(page);
}

bool WebView::IsOpen() { return State().page != nullptr; }

void WebView::Close() { ClosePage("call"); }
