/*
 * Runs the ads kit inside a headless app and checks banners and interstitials from loading to
 * closing. Environment variables set the kit's latency and faults, and an answer arrives only
 * while the test runs frames. The callbacks come on the kit's own thread, which is why the
 * counters and flags they touch are atomic. What is on show is judged by looking up objects by
 * their path under the kit's canvas, and KitRecords tells which calls and callbacks took place.
 */
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/KitCanvas.h"
#include "platform/ads/MobileAds.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackagedOverlay.h"
#include "tests/support/ads/KitRecords.h"

namespace {

// This object exists only while an interstitial is up, so finding it or not tells whether the
// screen is covered.
const std::string COVER = "AdsKitCanvas/Interstitial";
const std::string PROBE = "ProbeCanvas/Button";

// Something of the game's under the kit's canvas: a button, and an ear for the back key.
class Probe : public Component {
public:
    // The counts are static and never reset, so a second test that builds a Probe would start from
    // the figures of the first.
    static inline int clicks = 0;
    static inline int backs = 0;

    static void Build()
    {
        ::GameObject* canvas = ::GameObject::Create("ProbeCanvas");
        // Has to stay below the kit's sorting order, or the button would take the taps meant for
        // the cover.
        canvas->AddComponent<::Canvas>()->SetSortingOrder(200);
        ::GameObject* button = ::GameObject::Create("Button", canvas);
        button->Transform()->SetSizeDelta({400, 160});
        button->AddComponent<::Image>();
        button->AddComponent<::Button>()->OnClick().AddListener([] { ++clicks; });
        button->AddComponent<Probe>();
    }

protected:
    void Update() override
    {
        if (Input::GetKeyDown(Key::Back)) {
            ++backs;
        }
    }
};

class AdsKit : public testing::Test {
protected:
    // Half a second leaves room to look before and after an answer. The final 1 makes setenv
    // overwrite, so a latency of -1 set by another test does not carry over.
    AdsKit() { setenv("BRIMVALE_ADS_LATENCY_SECONDS", "0.5", 1); }

    void StartKit()
    {
        MobileAds::Initialize(nullptr);
        // The kit starts in the background, so frames run until it reports, for at most 60
        // seconds. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(app.RunUntil([] { return MobileAds::IsInitialized(); }, 60));
    }

    // Turns the callback into a return value by running frames until it has come. The result is
    // null when the load failed or nothing came within 60 seconds.
    std::shared_ptr<InterstitialAd> LoadInterstitial()
    {
        std::shared_ptr<InterstitialAd> loaded;
        std::atomic<bool> answered{false};
        InterstitialAd::Load("unit-i", AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
            loaded = std::move(ad);
            // Set after the pointer is stored, so whoever sees the flag also sees the ad that the
            // kit thread wrote.
            answered = true;
        });
        app.RunUntil([&] { return answered.load(); }, 60);
        return loaded;
    }

    HeadlessApp app;
};

TEST_F(AdsKit, ABannerLoadsOnlyOnAStartedKitAndIsDrawnAboveTheGameUntilHidden)
{
    auto view = BannerView::Create("unit-b", AdSize::AnchoredAdaptiveFullWidth(), AdPosition::Bottom);
    std::atomic<int> loaded{0};
    std::atomic<int> failed{0};
    view->OnBannerAdLoaded.Add([&] { ++loaded; });
    view->OnBannerAdLoadFailed.Add([&](AdError) { ++failed; });

    view->LoadAd(AdRequest{});
    // Longer than the latency of 0.5, so an answer has had time to come.
    app.RunFor(0.6);
    EXPECT_EQ(failed, 1) << "a kit that was never started serves nothing";
    EXPECT_EQ(app.Find(KitCanvas::BannerPath(view->Id())), nullptr);

    StartKit();
    view->LoadAd(AdRequest{});
    app.RunFor(0.4);
    EXPECT_EQ(loaded, 0) << "the answer takes the configured latency";
    // 0.4 and 0.2 make 0.6 seconds, just past the latency.
    app.RunFor(0.2);
    EXPECT_EQ(loaded, 1);
    GameObject* strip = app.Find(KitCanvas::BannerPath(view->Id()));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->IsPersistent());
    EXPECT_EQ(strip->GetComponentInParent<Canvas>()->SortingOrder(), KitCanvas::SORTING_ORDER);

    view->Hide();
    // Hide and Show take effect on the canvas with a frame, so one is run before each look.
    app.RunFrames(1);
    EXPECT_EQ(app.Find(KitCanvas::BannerPath(view->Id())), nullptr);
    view->Show();
    app.RunFrames(1);
    EXPECT_NE(app.Find(KitCanvas::BannerPath(view->Id())), nullptr);

    // The kit's canvas outlives a scene load.
    SceneManager::LoadScene(App::ENTRY_SCENE);
    app.RunFrames(2);
    EXPECT_NE(app.Find(KitCanvas::BannerPath(view->Id())), nullptr);

    view->Destroy();
    app.RunFrames(1);
    EXPECT_EQ(app.Find(KitCanvas::BannerPath(view->Id())), nullptr);
    EXPECT_EQ(KitRecords::Calls("Initialize").size(), 1u);
    // Counts the load before the start as well: the kit records a call even if it then fails.
    EXPECT_EQ(KitRecords::Calls("BannerView.LoadAd").size(), 2u);
    EXPECT_EQ(KitRecords::Callbacks("BannerView.OnBannerAdLoadFailed").size(), 1u);
}

TEST_F(AdsKit, ABannerOnShowRefreshesAndAFailedRefreshKeepsTheLastAdOnShow)
{
    setenv("BRIMVALE_ADS_BANNER_REFRESH_SECONDS", "10", 1);
    setenv("BRIMVALE_ADS_BANNER_REFRESH_FAILS", "true", 1);
    StartKit();
    auto view = BannerView::Create("unit-b", AdSize::AnchoredAdaptiveFullWidth(), AdPosition::Bottom);
    std::atomic<int> failed{0};
    view->OnBannerAdLoadFailed.Add([&](AdError) { ++failed; });
    view->LoadAd(AdRequest{});
    app.RunFor(0.6);
    ASSERT_TRUE(view->IsShown());

    // One refresh interval, and so one failed refresh; the ad loaded earlier must still be up.
    app.RunFor(10);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(view->IsShown());

    // A hidden banner does not refresh.
    view->Hide();
    // Three intervals long, yet the count must stay at 1.
    app.RunFor(30);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdsKit, TheInterstitialTakesEveryTapAndTheBackKeyUntilClosed)
{
    StartKit();
    Probe::Build();
    auto ad = LoadInterstitial();
    ASSERT_NE(ad, nullptr);
    std::atomic<int> closed{0};
    ad->OnAdFullScreenContentClosed.Add([&] { ++closed; });
    ASSERT_TRUE(ad->CanShowAd());
    ad->Show();
    app.RunFrames(1);
    ASSERT_NE(app.Find(COVER), nullptr);

    app.Tap(PROBE);
    EXPECT_EQ(Probe::clicks, 0) << "the tap landed on the cover";

    ASSERT_TRUE(app.Tap(COVER + "/CloseButton"));
    // The cover goes with the tap itself, before another frame is run; only the callback comes
    // later.
    EXPECT_EQ(app.Find(COVER), nullptr);
    EXPECT_EQ(closed, 0) << "the close is told on the kit thread, in the next frame";
    app.RunFrames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad->CanShowAd()) << "an interstitial shows once";

    // The back key closes the next one, and the game never hears it.
    auto second = LoadInterstitial();
    second->OnAdFullScreenContentClosed.Add([&] { ++closed; });
    second->Show();
    app.RunFrames(1);
    app.Back();
    app.RunFrames(1);
    EXPECT_EQ(app.Find(COVER), nullptr);
    EXPECT_EQ(closed, 2);
    // The kit used up the key press that closed the ad, so the probe's Update never saw it.
    EXPECT_EQ(Probe::backs, 0);
    app.Tap(PROBE);
    EXPECT_EQ(Probe::clicks, 1) << "taps reach the game again";
    app.Back();
    // No frame is run after Back(), so Back() itself must carry the key through an Update.
    EXPECT_EQ(Probe::backs, 1) << "and so does the back key";
}

TEST_F(AdsKit, ShowFaultsComeFromTheConfiguration)
{
    StartKit();
    struct Case {
        const char* variable;
        const char* value;
        bool canShow;
        bool fails;
        double coverAfter; // seconds until the cover is up; negative: never
    };
    // The first row stops at CanShowAd, so Show is not called. The second passes that check and
    // fails only once shown, with a callback in the next frame. The third shows nothing after one
    // frame and has its cover a second later.
    const Case cases[] = {
        {"BRIMVALE_ADS_INTERSTITIAL_CANNOT_SHOW", "true", false, false, -1},
        {"BRIMVALE_ADS_INTERSTITIAL_SHOW_FAILS", "true", true, true, -1},
        {"BRIMVALE_ADS_INTERSTITIAL_SHOW_DELAY_SECONDS", "1", true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        // Set before the ad is loaded, so the fault is in place for both the loading and the
        // showing.
        setenv(c.variable, c.value, 1);
        auto ad = LoadInterstitial();
        ASSERT_NE(ad, nullptr);
        std::atomic<int> failed{0};
        ad->OnAdFullScreenContentFailed.Add([&](AdError) { ++failed; });
        EXPECT_EQ(ad->CanShowAd(), c.canShow);
        if (c.canShow) {
            ad->Show();
            app.RunFrames(1);
            EXPECT_EQ(failed, c.fails ? 1 : 0);
            if (c.coverAfter > 0) {
                EXPECT_EQ(app.Find(COVER), nullptr);
                app.RunFor(c.coverAfter);
                EXPECT_NE(app.Find(COVER), nullptr);
                // Takes the cover away, so that it cannot be found by a later case.
                ad->Close();
                app.RunFrames(1);
            } else {
                EXPECT_EQ(app.Find(COVER), nullptr);
            }
        }
        // Cleared at the end of each case, so a single fault is active at a time.
        unsetenv(c.variable);
    }
}

TEST_F(AdsKit, ALoadFailureOrANeverAnsweringKitComeFromTheConfiguration)
{
    StartKit();
    setenv("BRIMVALE_ADS_INTERSTITIAL_LOAD_FAILS", "1", 1);
    std::optional<AdError> error;
    std::atomic<bool> answered{false};
    InterstitialAd::Load("unit-i", AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
        EXPECT_EQ(ad, nullptr);
        error = e;
        // Raised after the error is stored, because the test thread reads the error as soon as it
        // sees the flag.
        answered = true;
    });
    ASSERT_TRUE(app.RunUntil([&] { return answered.load(); }, 60));
    EXPECT_TRUE(error.has_value());

    unsetenv("BRIMVALE_ADS_INTERSTITIAL_LOAD_FAILS");
    // A negative latency means no answer at all, neither an ad nor an error, so a game cannot
    // count on its callback.
    setenv("BRIMVALE_ADS_LATENCY_SECONDS", "-1", 1);
    answered = false;
    InterstitialAd::Load(
        "unit-i", AdRequest{}, [&](std::shared_ptr<InterstitialAd>, std::optional<AdError>) { answered = true; });
    // 120 times the usual latency, so a late answer would show up here.
    app.RunFor(60);
    EXPECT_FALSE(answered);
}

TEST_F(AdsKit, AnAdThatCannotBeDrawnEndsAtOnceInsteadOfHoldingTheGame)
{
    PackagedOverlay overlay;
    // Removed before the kit starts; the ad still loads, and the lack shows only when it is to be
    // drawn.
    overlay.Remove(KitCanvas::INTERSTITIAL_TEMPLATE);
    LogCapture log;
    StartKit();
    auto ad = LoadInterstitial();
    std::atomic<int> closed{0};
    ad->OnAdFullScreenContentClosed.Add([&] { ++closed; });
    ad->Show();
    app.RunFrames(2);
    // The close is reported although nothing was shown, so a game that waits for it can go on, and
    // the cause is logged once.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
