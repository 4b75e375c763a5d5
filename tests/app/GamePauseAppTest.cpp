/*
 * These tests pause a running game by its button, by the back key and by loss of the foreground,
 * then check that the run stops, that the popup comes and goes, and that continuing starts over
 * from trial one. The fixture leaves each test four trials into a game at N = 2 with a 2 s
 * interval. Its Expect helpers step the program on by several seconds, so where a test calls them
 * matters as much as what they check. Popups are counted through PopupManager and events through
 * the recorder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/SQLiteDefault.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSessionStreak.h"
#include "data/TableSetting.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/SwipeController.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/core/EngineTime.h"
#include "platform/core/InputEvent.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "session/MainView.h"
#include "tests/app/GamePlayer.h"

using game::Player;

namespace {

// Stands in for the rules popup: it takes the back key while open and closes on it.
class RulesProbe : public Component {
protected:
    void OnEnable() override
    {
        SwipeController::OnSwipe(*this, [] { PopupManager::Hide(); });
    }
};

int Count(const AnalyticsRecorder& recorder, const std::string& name)
{
    auto names = recorder.Names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

std::size_t OpenPopups() { return PopupManager::Instance()->Actives().size(); }

// A game four trials into its first run, paused neither by hand nor by the system.
class GamePause : public testing::Test {
protected:
    // The probe is registered first because the help template, written by the callback before the
    // program starts, names it as a component.
    void SetUp() override
    {
        ComponentRegistry::Register<RulesProbe>("RulesProbe");
        player = std::make_unique<Player>("7", [](PackagedOverlay& overlay) {
            overlay.Write("Prefabs/Popup/PopUpHelpView",
                R"({"include": "Common/DialogFrame", "name": "PopUpHelpView", "components": [{"type": "RulesProbe"}]})");
        });
        player->Settings(2, 60, "2");
        player->ShowGame();
        // At N = 2 the answer buttons open from trial 3, so after four trials they must be usable.
        // The tests need that as their starting point, to tell a stopped run from a running one.
        for (int k = 0; k < 4; ++k) {
            ASSERT_GE(player->NextTrial().cell, 0);
        }
        player->App().RunFor(0.3);
        ASSERT_TRUE(player->Interactable(game::POSITION));
    }

    bool PopupOpen() const { return player->App().IsActive(game::POPUP); }

    // No trial for that long: the run is stopped.
    void ExpectStopped(double seconds)
    {
        // Seconds become frames at 60 a second: 6 s is 360 frames, long enough for three trials at
        // the 2 s interval. NextTrial gives cell -1 when none of them comes.
        EXPECT_EQ(player->NextTrial(static_cast<int>(seconds * 60)).cell, -1);
        EXPECT_FALSE(player->Interactable(game::POSITION));
        EXPECT_FALSE(player->Interactable(game::SOUND));
    }

    // The run has started again from trial 1: the buttons wait for trial 3 once more.
    void ExpectRestartedFromTrialOne(double interval)
    {
        // Call this within a frame or so of continuing, since the clock is read here. The first
        // trial must come a whole interval later, with three frames of slack, so a run that
        // resumed part way through its old interval fails.
        const double from = EngineTime::Time();
        ASSERT_GE(player->NextTrial().cell, 0);
        EXPECT_NEAR(EngineTime::Time() - from, interval, 0.05);
        EXPECT_FALSE(player->Interactable(game::POSITION));
        ASSERT_GE(player->NextTrial().cell, 0);
        EXPECT_FALSE(player->Interactable(game::POSITION));
        // This is the third trial, the first with one two back, so the buttons must open within
        // 0.2 s of it. The two trials before it had to leave them shut.
        ASSERT_GE(player->NextTrial().cell, 0);
        player->App().RunFor(0.2);
        EXPECT_TRUE(player->Interactable(game::POSITION));
    }

    // Declared before the player, so it is there before the program starts and outlives it.
    AnalyticsRecorder recorder;
    std::unique_ptr<Player> player;
};

} // namespace

TEST_F(GamePause, TheButtonStopsTheRunAndContinueStartsItAgainFromTrialOne)
{
    ASSERT_TRUE(player->App().Tap(game::PAUSE));
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(Count(recorder, "pause"), 1);
    EXPECT_EQ(player->App().TextOf(game::POPUP + "/Level"), "N   =   2");
    EXPECT_EQ(player->App().TextOf(game::POPUP + "/IntervalValue"), "2.0");
    ExpectStopped(6);

    ASSERT_TRUE(player->App().Tap(game::POPUP + "/ContinueButton"));
    // The popup list is read one frame after the tap, here and in the other tests that close a
    // popup.
    player->App().RunFrames(1);
    EXPECT_EQ(OpenPopups(), 0u);
    ExpectRestartedFromTrialOne(2);

    // Back belongs to the game screen again.
    player->App().Back();
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(Count(recorder, "pause"), 2);
}

TEST_F(GamePause, BackPausesAndBackAgainContinues)
{
    player->App().Back();
    EXPECT_TRUE(PopupOpen());
    ExpectStopped(3);
    player->App().Back();
    player->App().RunFrames(1);
    EXPECT_FALSE(PopupOpen());
    ExpectRestartedFromTrialOne(2);
}

TEST_F(GamePause, LeavingTheForegroundStopsTheRunAndComingBackOpensThePopup)
{
    // While the program is away the run is stopped, but no popup opens and no pause event is
    // recorded. Both wait for the return.
    player->AppPause();
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Count(recorder, "pause"), 0);
    ExpectStopped(5);

    player->AppResume();
    // AppResume has already run one frame, so the popup must still be closed about 0.27 s after
    // the return and open by about 0.37 s.
    player->App().RunFor(0.25);
    EXPECT_FALSE(PopupOpen());
    player->App().RunFor(0.1);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(Count(recorder, "pause"), 1);

    // Again while the popup is open: the game is paused already, so nothing happens.
    player->AppPause();
    player->AppResume();
    player->App().RunFor(0.5);
    EXPECT_EQ(OpenPopups(), 1u);
    EXPECT_EQ(Count(recorder, "pause"), 1);
}

// Quit on the pause popup just as the return to the foreground would pause again, a
// frame either side of it: home shows with no popup over it.
class QuitAtTheRepause : public GamePause, public testing::WithParamInterface<int> {};

TEST_P(QuitAtTheRepause, LeavesNoPausePopupOverHome)
{
    // The first-run questions would otherwise open on home, where the check for no popups could
    // not tell them from a pause popup left behind.
    TableSetting::Update(TableSetting::SHOW_HELP, "True");
    ASSERT_TRUE(player->App().Tap(game::PAUSE));
    player->AppPause();
    player->App().RunFor(2);
    player->AppResume();
    player->App().RunFrames(GetParam());
    ASSERT_TRUE(player->App().Tap(game::POPUP + "/QuitButton"));
    // A full second is longer than the delay before the pause on return, so a popup that came late
    // would be seen.
    player->App().RunFor(1);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreen()->Name(), "ScreenHomeView");
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(OpenPopups(), 0u);
}

// The values are frames run after the one in AppResume, so the quit comes 15 to 19 frames after
// the return, about 0.25 to 0.32 s.
INSTANTIATE_TEST_SUITE_P(Frames, QuitAtTheRepause, testing::Values(14, 15, 16, 17, 18));

TEST_F(GamePause, APauseAndContinueRightAfterComingBackIsNotUndoneByTheDelayedPause)
{
    player->AppPause();
    player->AppResume();
    // The pause and the continue both fall inside the delay that began with the return. The three
    // trials checked afterwards take about 6 s, far past it, so a delayed pause that still fired
    // would stop them or add a second event.
    ASSERT_TRUE(player->App().Tap(game::PAUSE));
    ASSERT_TRUE(PopupOpen());
    ASSERT_TRUE(player->App().Tap(game::POPUP + "/ContinueButton"));
    player->App().RunFrames(1);
    ExpectRestartedFromTrialOne(2);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Count(recorder, "pause"), 1);
}

TEST_F(GamePause, OpeningSetsTheIntervalQuietlyAndMovingTheSliderStoresItAtOnce)
{
    // Changed behind the running game, so the popup has to read the stored value when it opens.
    TableSetting::Update(TableSetting::INTERVAL, "2.5");
    ASSERT_TRUE(player->App().Tap(game::PAUSE));
    player->App().RunFor(0.3);
    auto* slider = player->App().Find(game::POPUP + "/IntervalSlider")->GetComponent<Slider>();
    // The slider counts in tenths of a second: 2.5 s is 25. Setting it from the stored value must
    // not record an adjustment, which the event count below checks.
    EXPECT_FLOAT_EQ(slider->Value(), 25);
    EXPECT_EQ(player->App().TextOf(game::POPUP + "/IntervalValue"), "2.5");
    EXPECT_EQ(Count(recorder, "settings_adjustSpeed"), 0);
    EXPECT_EQ(TableSetting::Read(TableSetting::INTERVAL, "").Value, "2.5");

    // A tap on the track where 1.5 s lies.
    auto corners = slider->Transform()->ScreenCorners();
    // The corners are taken in whatever order they come, so the left and right ends are found by
    // comparing them.
    float left = corners[0].x, right = corners[0].x;
    for (auto& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
    }
    // The point lies as far along the track as 15 lies between the slider's ends. On a range of 10
    // to 30, for instance, that would be a quarter of the way.
    const Vector2 at{left + (right - left) * (15.0f - slider->MinValue()) / (slider->MaxValue() - slider->MinValue()),
        slider->Transform()->ScreenCenter().y};
    // Press and release go in separate frames, so the swipe sound can be checked right after the
    // press. Together they must record one adjustment, not two.
    for (auto type : {InputEventType::PointerDown, InputEventType::PointerUp}) {
        InputEvent e;
        e.type = type;
        e.position = at;
        EventSystem::Enqueue(e);
        player->App().RunFrames(1);
        if (type == InputEventType::PointerDown) {
            EXPECT_EQ(game::HeardSfx(), "SfxSwipe");
        }
    }
    EXPECT_FLOAT_EQ(slider->Value(), 15);
    EXPECT_EQ(TableSetting::Read(TableSetting::INTERVAL, "").Value, "1.5");
    EXPECT_EQ(player->App().TextOf(game::POPUP + "/IntervalValue"), "1.5");
    EXPECT_EQ(Count(recorder, "settings_adjustSpeed"), 1);

    ASSERT_TRUE(player->App().Tap(game::POPUP + "/ContinueButton"));
    ExpectRestartedFromTrialOne(1.5);
}

TEST_F(GamePause, QuitGoesHomeAndRecordsNothingOfTheSession)
{
    // A player past the first-run questions, which would open on this home.
    TableSetting::Update(TableSetting::SHOW_HELP, "True");
    ASSERT_TRUE(player->App().Tap(game::PAUSE));
    ASSERT_TRUE(player->App().Tap(game::POPUP + "/QuitButton"));
    player->App().RunFrames(1);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreen()->Name(), "ScreenHomeView");
    EXPECT_EQ(OpenPopups(), 0u);
    EXPECT_EQ(Count(recorder, "cancel_pause"), 1);

    // A 60 s session would be over by then, even with its last interval and the 1.5 s wait. A run
    // that went on after quitting would therefore have changed the screen or stored rows.
    player->App().RunFor(70);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreen()->Name(), "ScreenHomeView");
    auto* db = SQLiteDefault::db();
    EXPECT_TRUE(db->Query<TableSession>("SELECT * FROM SessionTable").empty());
    EXPECT_TRUE(db->Query<TableSessionStreak>("SELECT * FROM SessionStreakTable").empty());
    EXPECT_TRUE(db->Query<TableScore>("SELECT * FROM ScoreTable").empty());
}

TEST_F(GamePause, AfterTheRulesCloseBackMeansContinueAgain)
{
    ASSERT_TRUE(player->App().Tap(game::PAUSE));
    ASSERT_TRUE(player->App().Tap(game::POPUP + "/RulesButton"));
    EXPECT_EQ(Count(recorder, "rule_pause"), 1);
    ASSERT_EQ(OpenPopups(), 2u);

    // The rules popup's own back closes it and leaves the pause popup.
    player->App().Back();
    player->App().RunFrames(1);
    EXPECT_EQ(OpenPopups(), 1u);
    EXPECT_TRUE(PopupOpen());

    // With the rules gone, the back key must belong to the pause popup again, so this second press
    // continues the game.
    player->App().Back();
    player->App().RunFrames(1);
    EXPECT_EQ(OpenPopups(), 0u);
    ExpectRestartedFromTrialOne(2);
}

TEST_F(GamePause, NothingPausesOnceTheFinishHasBegun)
{
    // A short session: the last of its trials and then the finish.
    ASSERT_TRUE(player->App().Tap(game::PAUSE));
    // Stored while paused, so the restarted run takes it: 6 s at 2 s a trial is three trials.
    TableSetting::Update(TableSetting::DURATION, "6");
    ASSERT_TRUE(player->App().Tap(game::POPUP + "/ContinueButton"));
    for (int k = 0; k < 3; ++k) {
        ASSERT_GE(player->NextTrial().cell, 0);
    }
    // The finish begins one interval after the last trial, then waits 1.5 s.
    player->App().RunFor(2.1);
    ASSERT_TRUE(player->View()->IsFinishing());
    ASSERT_FALSE(player->OnResultScreen());
    player->App().Back();
    // Back, the button and a trip to the background are each tried within the 1.5 s wait. The half
    // second afterwards outlasts the delayed pause and still ends before the result opens.
    ASSERT_TRUE(player->App().Tap(game::PAUSE));
    player->AppPause();
    player->AppResume();
    player->App().RunFor(0.5);
    EXPECT_EQ(OpenPopups(), 0u);
    EXPECT_TRUE(player->App().RunUntil([&] { return player->OnResultScreen(); }, 300));
    player->App().RunFor(1);
    EXPECT_EQ(OpenPopups(), 0u);
    // The one event is from the pause that opened this test.
    EXPECT_EQ(Count(recorder, "pause"), 1);
}
