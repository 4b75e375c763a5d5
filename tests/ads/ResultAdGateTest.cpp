/*
 * Checks the interstitial on the way out of the result screen at three levels: the roulette alone
 * with scripted draws, ResultAdGate on top of it with recorded steps, and the gate in the running
 * app with the pooled roulette. RequestAd makes the draw and starts a load if it came up, Settle
 * waits for the kit's answer, and ShowAd or the gate's Open leads to a completion at once or in a
 * later frame. Kit faults are environment variables, set before the request they are to affect.
 */
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdInterstitialRoulette.h"
#include "ads/AdPool.h"
#include "ads/ResultAdGate.h"
#include "frame/ScreenManager.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/scene/GameObject.h"
#include "tests/ads/AdsApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ads/KitRecords.h"

namespace {

// Found in the scene only while an ad is on screen, so looking it up is the test for "shown"; its
// CloseButton child is how the tests end the ad.
const std::string COVER = "AdsKitCanvas/Interstitial";

class Interstitial : public AdsApp {
protected:
    void SetUp() override
    {
        // The base comes first because StartKit runs frames of the app that it creates.
        AdsApp::SetUp();
        StartKit();
    }

    // A roulette whose draws are the given integers, in order.
    std::unique_ptr<AdInterstitialRoulette> Roulette(std::vector<int> draws)
    {
        // The generator is stored in the roulette and outlives this call, so it shares ownership
        // of the queue. Each call takes one number off the front, so a test has to supply a draw
        // for every request that isn't forced. The generator also writes to the fixture, which
        // must outlive the roulette.
        auto queue = std::make_shared<std::deque<int>>(draws.begin(), draws.end());
        return std::make_unique<AdInterstitialRoulette>(0, 2, [this, queue](int min, int max) {
            ranges.emplace_back(min, max);
            int next = queue->front();
            queue->pop_front();
            return next;
        });
    }

    // The bounds of each generator call, from all roulettes of the test together.
    std::vector<std::pair<int, int>> ranges;
};

TEST_F(Interstitial, EveryWayOfAShowCompletesExactlyOnce)
{
    // Each row sets exactly one of atOnce and later: either ShowAd completes before it returns, or
    // nothing has come by then and the completion follows in a later frame.
    struct Case {
        const char* name;
        int draw;
        const char* variable; // a kit fault, or null
        const char* value;
        bool leaveBeforeTheLoad;
        std::optional<AdState> atOnce; // the completion within ShowAd, if any
        std::optional<AdState> later; // else the completion that follows
        bool covered;
    };
    // Draw 1 comes up and 0 does not. An ad that is missing for whatever reason, be it a failed
    // load, a load still under way or a kit that never answers, completes as AdClosed within
    // ShowAd, so the player is not kept waiting. Only a show that was really started completes
    // later.
    const Case cases[] = {
        {"draw did not come up", 0, nullptr, nullptr, false, AdState::Invalid, {}, false},
        {"load failed", 1, "BRIMVALE_ADS_INTERSTITIAL_LOAD_FAILS", "1", false, AdState::AdClosed, {}, false},
        {"still loading", 1, nullptr, nullptr, true, AdState::AdClosed, {}, false},
        {"never answers", 1, "BRIMVALE_ADS_LATENCY_SECONDS", "-1", false, AdState::AdClosed, {}, false},
        {"cannot be shown", 1, "BRIMVALE_ADS_INTERSTITIAL_CANNOT_SHOW", "1", false, AdState::AdClosed, {}, false},
        {"fails to show", 1, "BRIMVALE_ADS_INTERSTITIAL_SHOW_FAILS", "1", false, {}, AdState::AdShowingFailed, false},
        {"shown, then closed", 1, nullptr, nullptr, false, {}, AdState::AdClosed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.variable) {
            setenv(c.variable, c.value, 1);
        }
        auto roulette = Roulette({c.draw});
        std::vector<AdState> completions;
        roulette->SetOnComplete([&](AdState state, std::string) { completions.push_back(state); });
        const auto loadsBefore = KitRecords::Calls("InterstitialAd.Load").size();
        roulette->RequestAd();
        EXPECT_EQ(KitRecords::Calls("InterstitialAd.Load").size() - loadsBefore, c.draw == 1 ? 1u : 0u)
            << "an ad is loaded only for an exit that shows it";
        // Without Settle, ShowAd comes while the half-second load is still out.
        if (!c.leaveBeforeTheLoad) {
            Settle();
        }

        roulette->ShowAd();
        if (c.atOnce) {
            ASSERT_EQ(completions.size(), 1u);
            EXPECT_EQ(completions[0], *c.atOnce);
        } else {
            EXPECT_TRUE(completions.empty());
        }
        // The cover appears, and a failure to show is reported, in the frame after ShowAd.
        app->RunFrames(1);
        EXPECT_EQ(app->Find(COVER) != nullptr, c.covered);
        if (c.covered) {
            ASSERT_TRUE(app->Tap(COVER + "/CloseButton"));
            EXPECT_TRUE(completions.empty()) << "not in the frame of the close";
            app->RunFrames(1);
        }
        // Whatever the kit does from now on, there is no second completion.
        app->RunFor(2);
        // Two seconds outlast the half-second latency, so in the "still loading" case the ad has
        // arrived by now and must have caused neither a completion nor a cover.
        ASSERT_EQ(completions.size(), 1u);
        if (c.later) {
            EXPECT_EQ(completions[0], *c.later);
        }
        EXPECT_EQ(app->Find(COVER), nullptr) << "a late load is not shown";
        if (c.variable) {
            unsetenv(c.variable);
        }
        // The callback refers to this iteration's vector, which is destroyed before the roulette,
        // so it is detached first.
        roulette->SetOnComplete(nullptr);
    }
}

TEST_F(Interstitial, TheDrawUsesItsRangeAndTheConfigurationCanForceIt)
{
    // The draws 1, 0, 1 must give true, false, true, each one asked for with the bounds 0 and 2
    // that the roulette was built with.
    auto roulette = Roulette({1, 0, 1});
    for (bool expected : {true, false, true}) {
        roulette->RequestAd();
        EXPECT_EQ(roulette->ShouldDisplayAd(), expected);
    }
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>(3, {0, 2})));

    // It has no draws to hand out and shares the record of ranges, so a count still at 3 proves
    // that the generator was not called.
    auto forced = Roulette({});
    for (const char* draw : {"show", "skip"}) {
        setenv("BRIMVALE_ADS_INTERSTITIAL_DRAW", draw, 1);
        forced->RequestAd();
        EXPECT_EQ(forced->ShouldDisplayAd(), std::string(draw) == "show");
    }
    EXPECT_EQ(ranges.size(), 3u) << "a forced draw asks no generator";
    // A word other than the known ones is refused instead of falling back to a random draw.
    setenv("BRIMVALE_ADS_INTERSTITIAL_DRAW", "sometimes", 1);
    EXPECT_THROW(forced->RequestAd(), std::runtime_error);
}

// The first load starts at 0 s and is due at 3 s; the second starts at 1 s and is due at 1.5 s.
// The older answer thus arrives last, when the newer ad is already held. By 4 s both are in: the
// older one must have been destroyed and the newer one kept.
TEST_F(Interstitial, ALoadOverTakenByTheNextRequestIsThrownAway)
{
    setenv("BRIMVALE_ADS_LATENCY_SECONDS", "3", 1);
    auto roulette = Roulette({1, 1});
    roulette->RequestAd();
    app->RunFor(1);
    setenv("BRIMVALE_ADS_LATENCY_SECONDS", "0.5", 1);
    roulette->RequestAd();
    app->RunFor(3);
    ASSERT_NE(roulette->Ad(), nullptr);
    EXPECT_FALSE(roulette->Ad()->IsDestroyed());
    EXPECT_EQ(KitRecords::Calls("InterstitialAd.Destroy").size(), 1u) << "the older answer";
}

TEST_F(Interstitial, AShowFailureIsLogged)
{
    setenv("BRIMVALE_ADS_INTERSTITIAL_SHOW_FAILS", "1", 1);
    LogCapture log;
    auto roulette = Roulette({1});
    roulette->RequestAd();
    Settle();
    roulette->ShowAd();
    app->RunFrames(2);
    EXPECT_EQ(log.Count("AD Interstitial = Failed To Load Ad: the interstitial could not be shown"), 1);
}

class Gate : public Interstitial {
protected:
    std::function<void()> Note(const std::string& what)
    {
        // The action records its name when it runs, not when Note is called, so steps shows the
        // real order.
        return [this, what] { steps.push_back(what); };
    }
    std::vector<std::string> steps;
};

TEST_F(Gate, WithoutAnAdBothActionsRunAtOnceInOrder)
{
    // A null roulette is a valid argument and means that there is no ad to wait for.
    ResultAdGate gate(nullptr);
    gate.Open(Note("analytics"), Note("next screen"));
    EXPECT_EQ(steps, (std::vector<std::string>{"analytics", "next screen"}));
}

TEST_F(Gate, ASecondPressOnTheWayOutOpensNothingMore)
{
    auto roulette = Roulette({1});
    roulette->RequestAd();
    Settle();
    ResultAdGate gate(roulette.get());
    gate.Open(Note("analytics"), Note("home"));
    // This press comes while the first is still waiting for the ad to close. Both of its actions
    // are dropped, the analytics too, so nothing is counted twice.
    gate.Open(Note("analytics"), Note("play again"));
    app->RunFrames(1);
    ASSERT_TRUE(app->Tap(COVER + "/CloseButton"));
    app->RunFrames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"analytics", "home"}));
}

TEST_F(Gate, AGateThatIsGoneWhenTheAdClosesTouchesNothing)
{
    auto roulette = Roulette({1});
    roulette->RequestAd();
    Settle();
    auto gate = std::make_unique<ResultAdGate>(roulette.get());
    gate->Open(Note("analytics"), Note("home"));
    app->RunFrames(1);
    // The roulette outlives the gate and still hears of the close, so the gate must not leave
    // behind a callback that reaches into it.
    gate.reset();
    ASSERT_TRUE(app->Tap(COVER + "/CloseButton"));
    app->RunFrames(2);
    EXPECT_TRUE(steps.empty());
}

// The result screen's way out, as that screen will take it: the pooled roulette
// under "result_ad", registered and requested when the screen is made.
class ResultExit : public AdsApp {
protected:
    // The pool owns the roulette and the gate holds only a plain pointer, so the entry has to stay
    // in the pool while the gate is in use. The cast gives null for any other kind of ad, which
    // the gate treats as having none. No generator is passed in, and the draw is made here, so a
    // test that needs a certain draw sets the variable before calling this.
    ResultAdGate MakeResultScreenGate()
    {
        AdPool::instance().SetAd<InterstitialAd>(AdPool::RESULT_AD, std::make_unique<AdInterstitialRoulette>(0, 2));
        AdPool::instance()[AdPool::RESULT_AD]->RequestAd();
        return ResultAdGate(dynamic_cast<AdInterstitialRoulette*>(AdPool::instance()[AdPool::RESULT_AD]));
    }

    std::string CurrentScreen() const
    {
        auto* screen = ScreenManager::Instance()->CurrentScreen();
        return screen ? screen->Name() : "";
    }

    int analytics = 0;
};

TEST_F(ResultExit, AShownAdCoversTheScreenAndItsCloseGoesOnInTheNextFrame)
{
    setenv("BRIMVALE_ADS_INTERSTITIAL_DRAW", "show", 1);
    StartKit();
    auto gate = MakeResultScreenGate();
    Settle();
    const auto before = CurrentScreen();
    // Open returns with the ad pending; neither action may run until the ad is closed.
    gate.Open([this] { ++analytics; }, [] { ScreenManager::Instance()->ShowScreen(ScreenName::Home); });
    app->RunFrames(1);
    ASSERT_NE(app->Find(COVER), nullptr);
    EXPECT_EQ(CurrentScreen(), before);

    ASSERT_TRUE(app->Tap(COVER + "/CloseButton"));
    EXPECT_EQ(CurrentScreen(), before);
    EXPECT_EQ(analytics, 0);
    app->RunFrames(1);
    EXPECT_EQ(CurrentScreen(), "ScreenHomeView");
    EXPECT_EQ(analytics, 1);
}

TEST_F(ResultExit, ASkippedDrawAFailureOrALateLoadGoesOnAtOnce)
{
    struct Case {
        const char* variable;
        const char* value;
        int frames; // until the next screen: 0 is within the press
    };
    const Case cases[] = {
        {"BRIMVALE_ADS_INTERSTITIAL_DRAW", "skip", 0},
        {"BRIMVALE_ADS_INTERSTITIAL_LOAD_FAILS", "1", 0},
        {"BRIMVALE_ADS_INTERSTITIAL_CANNOT_SHOW", "1", 0},
        {"BRIMVALE_ADS_LATENCY_SECONDS", "30", 0},
        // The kit tells of the failure on its thread, in the next frame.
        {"BRIMVALE_ADS_INTERSTITIAL_SHOW_FAILS", "1", 1},
    };
    StartKit();
    setenv("BRIMVALE_ADS_INTERSTITIAL_DRAW", "show", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        setenv(c.variable, c.value, 1);
        // Starting from the result screen again keeps the home screen of the case before from
        // passing the check below.
        ScreenManager::Instance()->ShowScreen(ScreenName::Result);
        auto gate = MakeResultScreenGate();
        Settle();
        gate.Open([this] { ++analytics; }, [] { ScreenManager::Instance()->ShowScreen(ScreenName::Home); });
        // With 0 frames nothing runs here, so the screen must already have changed inside Open.
        app->RunFrames(c.frames);
        EXPECT_EQ(CurrentScreen(), "ScreenHomeView");
        // Longer than the 30 second latency above, so even that load has come in and must not be
        // shown over the next screen.
        app->RunFor(31);
        EXPECT_EQ(app->Find(COVER), nullptr);
        setenv("BRIMVALE_ADS_INTERSTITIAL_DRAW", "show", 1);
        unsetenv(c.variable);
    }
    // The counter is not reset between cases: five cases, with one analytics call each.
    EXPECT_EQ(analytics, 5);
}

} // namespace
