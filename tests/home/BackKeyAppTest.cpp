/*
 * Presses Back in the running headless app and checks which layer takes the press. An open popup
 * comes before the home screen: one press closes one window by its own close path, and a quit is
 * requested only when no popup is left. The tests boot with seeded data, reach a window by taps or
 * through PopupManager, press Back and run some frames before looking. EachWindow plays one script
 * over a table of popups, while the BackKey tests cover windows that need a script of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "data/KeyName.h"
#include "frame/PopupManager.h"
#include "home/PopupYesterdayRank.h"
#include "online/PopupScoreInfo.h"
#include "platform/core/FrameLoop.h"
#include "reminders/PopupRemindFirst.h"
#include "reminders/PopupRemindSubsequent.h"
#include "tests/home/HomeFixture.h"

using namespace home;

namespace {

const std::string BOARD = "PopupCanvas/PopUpLeaderboardView";
const std::string NICKNAME = "PopupCanvas/PopupNickname";
const std::string SETTINGS_POPUP = "PopupCanvas/PopupSettingView";
const std::string SETTINGS_BODY = SETTINGS_POPUP + "/Panel/Viewport/MainBody";
// Ends in a slash, unlike the other paths, so what follows is joined to it directly, as in
// REMINDER_ROW + "Switch/On".
const std::string REMINDER_ROW = SETTINGS_POPUP + "/Panel/Viewport/MainPane/NotificationPanel/ReminderRow/";
const std::string PICKER = "PopupCanvas/PopupTimerSimple";
const std::string PAUSE_POPUP = "PopupCanvas/PopupPauseView";
const std::string GAME = "ScreenCanvas/ScreenMainView";
// A settings row for the seed. With it the leaderboard opens alone; without it the nickname popup
// opens over the board, as the table's Nickname entry expects.
const std::string NICKNAME_DONE = R"({"Name": "inputted_nickname_done", "Value": true})";

class BackKey : public HomeFixture {
protected:
    // Play, then quit from the pause popup: the home screen is shown anew.
    void ShowHomeAnew()
    {
        ASSERT_TRUE(app->Tap(PLAY));
        ASSERT_TRUE(app->RunUntil([] { return Screen() == "ScreenMainView"; }, 120));
        app->RunFor(1);
        // During play Back opens the pause popup instead of leaving the game, so the way home goes
        // through that popup's quit button.
        app->Back();
        app->RunFor(0.2);
        ASSERT_TRUE(app->IsActive(PAUSE_POPUP));
        ASSERT_TRUE(app->Tap(PAUSE_POPUP + "/QuitButton"));
        ASSERT_TRUE(RunToHome());
        app->RunFor(0.2);
    }
    // Counts the popups PopupManager holds as active, so a test can see that a press closed
    // exactly one.
    static int Open() { return static_cast<int>(PopupManager::Instance()->Actives().size()); }
};

TEST_F(BackKey, AfterTheRulesCloseOnHomeBackClosesTheLeaderboardAndQuitsOnlyFromAHomeShownAnew)
{
    BootToHome(Answered(NICKNAME_DONE));
    ASSERT_TRUE(app->Tap(HELP));
    app->RunFor(0.2);
    ASSERT_TRUE(app->Tap(RULES_BACK));
    app->RunFor(0.2);
    // A null Find means the popup is gone from the scene, which is stricter than being inactive.
    ASSERT_FALSE(app->Find(RULES));

    ASSERT_TRUE(app->Tap(LEADERBOARD));
    app->RunFor(0.3);
    ASSERT_TRUE(app->IsActive(BOARD));
    app->Back();
    app->RunFrames(2);
    EXPECT_FALSE(app->Find(BOARD));
    EXPECT_FALSE(FrameLoop::IsQuitRequested()) << "quit from under the leaderboard";

    // The rules popup's leftover: nothing is open, so nothing happens.
    app->Back();
    app->RunFrames(2);
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
    EXPECT_EQ(Screen(), "ScreenHomeView");

    ShowHomeAnew();
    app->Back();
    // Here the same press on home quits, because this home screen was shown after the rules popup
    // had closed and carries nothing over from it.
    EXPECT_TRUE(FrameLoop::IsQuitRequested());
    EXPECT_EQ(FrameLoop::ExitCode(), 0);
}

// Declared ahead because the two types need each other: Window's functions take an EachWindow, and
// EachWindow takes Window as its parameter.
class EachWindow;

// Each popup or dialog over home: Back runs its close path once and nothing below it.
struct Window {
    const char* name;
    std::string seed;
    std::function<void(EachWindow&)> open;
    std::string path;
    // The close path's own mark, checked after the popup has gone.
    std::function<void(EachWindow&)> closed;
};

// GoogleTest finds this by argument type and prints the window's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

// The table's lambdas are not members of the fixture and cannot reach its protected parts, so they
// go through the public functions here.
class EachWindow : public BackKey, public testing::WithParamInterface<Window> {
public:
    // The fixture's helpers for the table's steps.
    HeadlessApp& App() { return *app; }
    int Sends(const std::string& name) const { return CountSent(name); }
};

void Show(const char* name, const char* folder = PopupManager::POPUP_FOLDER)
{
    // A failed ASSERT returns from Show alone, not from the test. The test still stops, at its own
    // check that the window's path is active.
    ASSERT_TRUE(PopupManager::Instance()->ShowPopup(name, folder));
}

TEST_P(EachWindow, BackClosesItAsItsOwnCloseDoesAndNeverQuits)
{
    const Window& w = GetParam();
    BootToHome(w.seed);
    w.open(*this);
    app->RunFor(0.3);
    ASSERT_TRUE(app->IsActive(w.path));
    // Counted after opening because a window may bring another with it. Nickname opens over the
    // leaderboard, so two are open and one must remain after the press.
    const int open = Open();

    app->Back();
    app->RunFrames(2);
    EXPECT_FALSE(app->Find(w.path));
    EXPECT_EQ(Open(), open - 1) << "one press closes one window";
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
    EXPECT_EQ(Screen(), "ScreenHomeView");
    // An entry with {} as its last member holds an empty std::function, and calling that would
    // throw.
    if (w.closed) {
        w.closed(*this);
    }

    // Back on the home screen below quits again.
    while (Open() > 0) {
        app->Back();
        app->RunFor(0.3);
    }
    app->Back();
    EXPECT_TRUE(FrameLoop::IsQuitRequested());
}

// The last argument turns each window's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(OverHome, EachWindow,
    testing::Values(Window{"Leaderboard", Answered(NICKNAME_DONE),
                        [](EachWindow& t) { ASSERT_TRUE(t.App().Tap(LEADERBOARD)); }, BOARD, {}},
        Window{"Nickname", Answered(), [](EachWindow& t) { ASSERT_TRUE(t.App().Tap(LEADERBOARD)); }, NICKNAME,
            [](EachWindow& t) {
                // Left without a name: the board under it stays, empty.
                EXPECT_TRUE(t.App().IsActive(BOARD));
                // Closing the popup without a name must not record the nickname as entered, or the
                // board would stop asking for one.
                EXPECT_EQ(TableSetting::Read("inputted_nickname_done", "").Value, "False");
            }},
        Window{"ScoreInfo", Answered(), [](EachWindow&) { Show("PopupScoreInfo"); }, "PopupCanvas/PopupScoreInfo", {}},
        Window{"FirstReminderPrompt", Answered(), [](EachWindow&) { Show(PopupRemindFirst::TEMPLATE_NAME); },
            "PopupCanvas/PopupRemindFirst",
            [](EachWindow& t) {
                // Both counts are needed: one No and no Yes show that Back took the declining path
                // once and did not also accept.
                EXPECT_EQ(t.Sends("remind1_no"), 1) << "back declines as No does";
                EXPECT_EQ(t.Sends("remind1_yes"), 0);
                EXPECT_EQ(TableKeyValue::Read(KeyName::RemindNotificationStatus, "").Value, "NotInitialize");
            }},
        Window{"LaterReminderPrompt", Answered(), [](EachWindow&) { Show(PopupRemindSubsequent::TEMPLATE_NAME); },
            "PopupCanvas/PopupRemindSubsequent", [](EachWindow& t) { EXPECT_EQ(t.Sends("remind2_no"), 1); }},
        Window{"YesterdaysRank", Answered(), [](EachWindow&) { Show(PopupYesterdayRank::TEMPLATE_NAME); },
            "PopupCanvas/PopupYesterdayRank", {}},
        Window{"Profile", Answered(), [](EachWindow& t) { ASSERT_TRUE(t.App().Tap(PROFILE)); },
            "PopupCanvas/PopupProfileView", {}}),
    [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

TEST_F(BackKey, TheFirstStartQuestionIsDismissedUnansweredAndAskedAgainNextTime)
{
    Boot();
    ASSERT_TRUE(RunToHome());
    app->RunFor(0.2);
    ASSERT_TRUE(app->IsActive(QUESTION));
    app->Back();
    app->RunFrames(2);
    EXPECT_FALSE(app->Find(QUESTION));
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
    EXPECT_EQ(Screen(), "ScreenHomeView");
    // The setting must stay False, since that is what makes the question appear again on the next
    // home screen.
    EXPECT_EQ(Setting("show_help"), "False");
    EXPECT_EQ(CountSent("rule_no") + CountSent("rule_yes"), 0) << "neither answer was given";

    // The second question too.
    ShowHomeAnew();
    ASSERT_TRUE(app->IsActive(QUESTION));
    ASSERT_TRUE(app->Tap(NO));
    // Answering No to the first question brings up a second one at the same path, so QUESTION is
    // active again although the first is gone.
    app->RunFor(0.2);
    ASSERT_TRUE(app->IsActive(QUESTION));
    app->Back();
    app->RunFrames(2);
    EXPECT_FALSE(app->Find(QUESTION));
    EXPECT_FALSE(app->Find(RULES));
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
}

TEST_F(BackKey, TheForcedUpdateDialogWaitsForItsAnswer)
{
    Boot(R"({"cloud": {"Settings": {"Version": {"Version": "99.0", "IsForceUpdate": true}}}})");
    // Runs for a fixed time rather than to home, because the dialog comes up during the start and
    // holds it there.
    app->RunFor(1.2);
    ASSERT_TRUE(app->IsActive(UPDATE));
    app->Back();
    // Two presses, so that a first press that only prepares a close would be caught by the second.
    app->Back();
    app->RunFrames(2);
    EXPECT_TRUE(app->IsActive(UPDATE));
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(BackKey, OverTheSettingsBackActsOnTheTimePickerOnly)
{
    Set("notifications.permissionAnswer", "allow");
    BootToHome();
    ASSERT_TRUE(app->Tap(SETTINGS));
    app->RunFor(0.5);
    ASSERT_TRUE(app->Tap(SETTINGS_BODY + "/NotificationButton"));
    app->RunFor(0.5);
    ASSERT_TRUE(app->Tap(REMINDER_ROW + "Switch/On"));
    app->RunFor(0.5);
    ASSERT_TRUE(app->Tap(REMINDER_ROW + "TimeGroup/EditButton"));
    app->RunFor(0.5);
    ASSERT_TRUE(app->IsActive(PICKER));
    // Looks the panel up anew on each call and dereferences it unchecked, so it may be called only
    // while the settings popup exists.
    const auto bodyAt = [&] { return app->Find(SETTINGS_BODY)->Transform()->LocalPosition().x; };
    // Taken after the slide has had time to finish, as the mark for both later checks: equal after
    // the first press, different after the second.
    const float panelOpen = bodyAt();

    app->Back();
    app->RunFor(0.5);
    EXPECT_FALSE(app->Find(PICKER));
    EXPECT_TRUE(app->IsActive(SETTINGS_POPUP));
    // Exact equality is right for these floats, because a panel that was not touched keeps the
    // very same value.
    EXPECT_EQ(bodyAt(), panelOpen) << "the panel behind the picker moved";
    EXPECT_TRUE(app->IsActive(REMINDER_ROW + "TimeGroup"));
    EXPECT_EQ(CountSent("finish_setTime"), 0) << "back picks no time";

    // Then the settings' own steps: the panel slides back, then the popup closes.
    app->Back();
    app->RunFor(0.5);
    EXPECT_TRUE(app->IsActive(SETTINGS_POPUP));
    EXPECT_NE(bodyAt(), panelOpen);
    app->Back();
    app->RunFor(0.3);
    EXPECT_FALSE(app->Find(SETTINGS_POPUP));
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
}

} // namespace
