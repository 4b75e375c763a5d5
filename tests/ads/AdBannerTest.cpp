#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdBanner.h"
#include "ads/AdPool.h"
#include "platform/ads/KitCanvas.h"
#include "tests/ads/AdsApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ads/KitRecords.h"

namespace {

class Banner : public AdsApp {
protected:
    // Runs one step: R request, H hide, W wait for the kit, F loads fail from now, f they
    // succeed, X a refresh round that fails, C consent withdrawn.
    void Step(char step)
    {
        switch (step) {
        case 'R': banner->RequestAd(); break;
        case 'H': banner->HideAd(); break;
        case 'W': Settle(); break;
        case 'F': setenv("BRIMVALE_ADS_BANNER_LOAD_FAILS", "1", 1); break;
        case 'f': unsetenv("BRIMVALE_ADS_BANNER_LOAD_FAILS"); break;
        case 'X':
            setenv("BRIMVALE_ADS_BANNER_REFRESH_FAILS", "1", 1);
            app->RunFor(10.1);
            break;
        case 'C':
            setenv("BRIMVALE_ADS_CONSENT_STATUS", "Required", 1);
            ConsentInformation::Update({}, nullptr);
            Settle();
            break;
        default: FAIL() << "unknown step " << step;
        }
    }

    int StripsOnShow() const
    {
        int shown = 0;
        for (const auto& view : BannerView::LiveViews()) {
            shown += view->IsShown() ? 1 : 0;
        }
        return shown;
    }

    void SetUp() override
    {
        setenv("BRIMVALE_ADS_BANNER_REFRESH_SECONDS", "10", 1);
        AdsApp::SetUp();
        StartKit();
    }

    std::unique_ptr<AdBanner> banner = std::make_unique<AdBanner>();
};

TEST_F(Banner, FlagsViewsAndWhatIsOnShowFollowTheStepsOfItsScreen)
{
    struct Case {
        const char* steps;
        bool loading;
        bool loaded;
        bool hasView;
        int onShow;
        int viewsMade;
    };
    const Case cases[] = {
        {"R", true, false, true, 0, 1}, {"RW", true, true, true, 1, 1},
        {"RR", true, false, true, 0, 1}, // a second visit during the load makes no second view
        {"RRW", true, true, true, 1, 1},
        {"RHW", true, true, true, 0, 1}, // left during the load: the loaded view is hidden at once
        {"RHWR", true, true, true, 1, 1}, // and shown again on the next visit
        {"RWH", true, true, true, 0, 1}, {"RWHR", true, true, true, 1, 1},
        {"FRW", false, false, false, 0, 1}, // a failed view is destroyed
        {"FRWfRW", true, true, true, 1, 2}, // and the next visit makes one new view
        {"RWX", false, false, false, 0, 1}, // a failed refresh is a failed view too
        {"RWXH", false, false, false, 0, 1}, {"RWXfRW", true, true, true, 1, 2}, // never two strips at once
        {"CR", false, false, false, 0, 0}, // no ad is asked for without consent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // Each case is a fresh banner on a fresh kit state.
        banner = std::make_unique<AdBanner>();
        for (const auto& view : BannerView::LiveViews()) {
            view->Destroy();
        }
        unsetenv("BRIMVALE_ADS_BANNER_LOAD_FAILS");
        unsetenv("BRIMVALE_ADS_BANNER_REFRESH_FAILS");
        unsetenv("BRIMVALE_ADS_CONSENT_STATUS");
        ConsentInformation::Update({}, nullptr);
        Settle();
        const auto madeBefore = KitRecords::Calls("BannerView.Create").size();

        for (const char* s = c.steps; *s; ++s) {
            Step(*s);
        }
        app->RunFrames(1);
        EXPECT_EQ(banner->adLoading, c.loading);
        EXPECT_EQ(banner->adLoaded, c.loaded);
        EXPECT_EQ(banner->Ad() != nullptr, c.hasView);
        EXPECT_EQ(StripsOnShow(), c.onShow);
        EXPECT_EQ(static_cast<int>(KitRecords::Calls("BannerView.Create").size() - madeBefore), c.viewsMade);
    }
}

TEST_F(Banner, AFailedLoadIsLoggedWithTheKitsMessage)
{
    LogCapture log;
    Step('F');
    Step('R');
    Step('W');
    EXPECT_EQ(log.Count("AD Banner = Handle Ad Failed To Load: no ad to fill the banner"), 1);
}

// The leaderboard's banner, as its popup would use it: closed before the load ends.
TEST_F(Banner, ABannerThatLoadsAfterItsScreenClosedIsNeverDrawn)
{
    AdPool::instance().SetAd<BannerView>(AdPool::AD_LEADERBOARD, std::make_unique<AdBanner>());
    IAdBase<>* pooled = AdPool::instance()[AdPool::AD_LEADERBOARD];
    pooled->RequestAd();
    app->RunFrames(5);
    pooled->HideAd();
    const auto view = AdPool::instance().GetAd<BannerView>(AdPool::AD_LEADERBOARD)->Ad();
    ASSERT_NE(view, nullptr);
    for (int frame = 0; frame < 60; ++frame) {
        app->RunFrames(1);
        ASSERT_EQ(app->Find(KitCanvas::BannerPath(view->Id())), nullptr) << "frame " << frame;
    }
    EXPECT_TRUE(view->IsLoaded());
    pooled->RequestAd();
    app->RunFrames(1);
    EXPECT_NE(app->Find(KitCanvas::BannerPath(view->Id())), nullptr) << "the next visit shows it";
}

} // namespace
