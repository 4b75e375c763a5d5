/*
 * Drives the web view overlay inside a simulated app: open a page, let frames or seconds pass, tap
 * controls by their scene path, then compare the events heard. Events reach the callback given to
 * Open in later frames, not during the call, so time has to run before they are checked. A page
 * goes through Opened and PageStarted, then PageLoaded or PageFailed, and Closed comes last
 * however the view was ended.
 */
#include "platform/device/WebView.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "tests/platform/device/DeviceFixture.h"

namespace {

const char* VIEW = "DeviceCanvas/WebView";
const char* VIDEO = "https://example.com/tutorial";

// Other tests depend on these values: the title is compared with the bar's text, and the bar
// colour #3d3d5c is the pixel {0x3d, 0x3d, 0x5c} looked for in the screenshots.
WebViewConfiguration Tutorial()
{
    WebViewConfiguration c;
    c.clearCookies = true;
    c.clearCache = true;
    c.backgroundColor = "#FFFFFF";
    c.navigationBarColor = "#3d3d5c";
    c.title = "NBack Tutorial";
    c.showBackButton = false;
    c.showForwardButton = false;
    return c;
}

class WebViewTest : public DeviceFixture {
protected:
    void Open(const std::string& url = VIDEO)
    {
        // The callback holds this, so it may run only while the test object lives. Every event
        // lands in heard, in order of arrival.
        WebView::Open(url, Tutorial(), [this](WebViewEvent e) { heard.push_back(e); });
    }

    static std::string At(const std::string& path) { return std::string(VIEW) + "/" + path; }

    std::vector<WebViewEvent> heard;
};

using E = WebViewEvent;

} // namespace

TEST_F(WebViewTest, ReportsOpenedLoadedAndClosedInLaterFrames)
{
    Open();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(app->IsActive(VIEW));
    EXPECT_EQ(app->TextOf(At("Body/Address/Text")), VIDEO);
    EXPECT_EQ(app->TextOf(At("NavigationBar/Title/Text")), "NBack Tutorial");
    app->RunFrames(2);
    EXPECT_EQ(heard, (std::vector<E>{E::Opened, E::PageStarted}));
    // The browser button stays hidden while the page is loading; another test taps it once the
    // load has ended.
    EXPECT_FALSE(app->IsActive(At("Body/OpenInBrowserButton")));
    app->RunFor(0.6);
    EXPECT_EQ(heard, (std::vector<E>{E::Opened, E::PageStarted, E::PageLoaded}));
    ASSERT_TRUE(app->Tap(At("NavigationBar/CloseButton")));
    EXPECT_FALSE(WebView::IsOpen());
    // The view is closed already. This second call must not add another Closed to the list
    // compared below.
    WebView::Close();
    app->RunFrames(3);
    EXPECT_EQ(heard, (std::vector<E>{E::Opened, E::PageStarted, E::PageLoaded, E::Closed}));
    EXPECT_EQ(app->Find(VIEW), nullptr);
}

TEST_F(WebViewTest, OwnsTouchesAndKeysUntilBackClosesIt)
{
    Open();
    app->RunFor(1);
    // The game's play button lies under the overlay.
    ASSERT_TRUE(app->Tap(GAME_BUTTON));
    EXPECT_EQ(gameTaps, 0);
    // This probe is also what closes the overlay: the back key is taken by the view instead of the
    // game. The check that the view is no longer open therefore has to follow it.
    EXPECT_FALSE(BackReachesGame());
    EXPECT_FALSE(WebView::IsOpen());
    app->RunFrames(2);
    EXPECT_EQ(heard.back(), E::Closed);
    // Once it is gone, the game has its keys and touches back.
    EXPECT_TRUE(BackReachesGame());
    ASSERT_TRUE(app->Tap(GAME_BUTTON));
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(WebViewTest, ClosedBeforeLoadingEndsHearsNoLoad)
{
    Open();
    app->RunFrames(1);
    WebView::Close();
    // A full second is longer than the load took in the first test, so a load still pending after
    // the close would show up as PageLoaded.
    app->RunFor(1);
    EXPECT_EQ(heard, (std::vector<E>{E::Opened, E::PageStarted, E::Closed}));
}

TEST_F(WebViewTest, OpenInBrowserHandsTheAddressToTheDesktop)
{
    Open();
    app->RunFor(1);
    ASSERT_TRUE(app->Tap(At("Body/OpenInBrowserButton")));
    EXPECT_EQ(Calls("url"), std::vector<std::string>{"open_url:recorded"});
    EXPECT_TRUE(WebView::IsOpen());
}

TEST_F(WebViewTest, PagesThatCannotBeShownFail)
{
    // The scheme and host are in mixed case and must load like the lower-case form.
    Open("HTTPS://Example.com/Video");
    app->RunFor(1);
    EXPECT_EQ(heard.back(), E::PageLoaded);
    WebView::Close();
    // Lets the Closed event arrive before heard is cleared; otherwise it would lead the next
    // page's list and break the exact comparison.
    app->RunFrames(2);
    for (const char* url : {"file:///etc/passwd", "mailto:someone@example.com", ""}) {
        SCOPED_TRACE(url);
        heard.clear();
        Open(url);
        app->RunFor(1);
        EXPECT_EQ(heard, (std::vector<E>{E::Opened, E::PageStarted, E::PageFailed}));
        EXPECT_FALSE(app->IsActive(At("Body/OpenInBrowserButton")));
        WebView::Close();
        app->RunFrames(2);
    }
    // The default address loads in the other tests, so the failure here comes from the setting
    // alone.
    Set("BRIMVALE_DEVICE_WEB_VIEW_FAIL", "true");
    heard.clear();
    Open();
    app->RunFor(1);
    EXPECT_EQ(heard.back(), E::PageFailed);
}

TEST_F(WebViewTest, ASecondPageClosesTheFirst)
{
    Open();
    std::vector<E> second;
    // No frame runs between the two calls, yet the first page still hears its whole sequence,
    // ending in Closed, and none of the second page's events.
    WebView::Open("https://example.com/other", Tutorial(), [&](E e) { second.push_back(e); });
    app->RunFor(1);
    EXPECT_EQ(heard, (std::vector<E>{E::Opened, E::PageStarted, E::Closed}));
    EXPECT_EQ(second, (std::vector<E>{E::Opened, E::PageStarted, E::PageLoaded}));
    EXPECT_EQ(app->TextOf(At("Body/Address/Text")), "https://example.com/other");
}

TEST_F(WebViewTest, SurvivesASceneLoadAndTheLoadingTimeIsConfigured)
{
    // Set before Open, with 3 seconds to load: after 2.5 the page is still loading, and after 3.5
    // it has loaded. The scene load in between must neither remove the view nor restart its wait.
    Set("BRIMVALE_DEVICE_WEB_VIEW_LOAD_SECONDS", "3");
    Open();
    SceneManager::LoadScene(0);
    app->RunFor(2.5);
    EXPECT_TRUE(app->IsActive(VIEW));
    EXPECT_EQ(heard.back(), E::PageStarted);
    app->RunFor(1);
    EXPECT_EQ(heard.back(), E::PageLoaded);
}

TEST_F(WebViewTest, LooksRightInEachLanguage)
{
    for (const auto& [locale, open] :
        std::vector<std::pair<std::string, std::string>>{
            {"en_US.UTF-8", "Open in browser"}, {"ja_JP.UTF-8", "ブラウザで開く"}, {"zh_CN.UTF-8", "在浏览器中打开"}}) {
        SCOPED_TRACE(locale);
        SetLanguage(locale);
        Open();
        app->RunFor(1);
        EXPECT_EQ(app->TextOf(At("Body/OpenInBrowserButton/Label")), open);
        // The first two letters of the locale name the picture, giving one each for en, ja and zh.
        const Pixels shot = Screenshot("webview-" + locale.substr(0, 2));
        // The navigation bar in its colour across the top, the page's white below.
        EXPECT_EQ(shot.At(20, 20), (Color32{0x3d, 0x3d, 0x5c, 255}));
        EXPECT_EQ(shot.At(20, shot.Height() - 20), (Color32{255, 255, 255, 255}));
        WebView::Close();
        // The close finishes before the next language is set, so each round builds a new view.
        app->RunFrames(2);
    }
}
