/*
 * Runs the whole program headless and checks the home screen: the first-run questions that end
 * with a guide on the play button, then what the buttons do for a player who has already answered.
 * The tests tap objects by path, run the app for some frames or seconds, and compare the scene
 * with the analytics events, device calls and stored settings that the fixture collects. An empty
 * store brings up the questions; a seed with show_help at True skips them. Some checks have side
 * effects or depend on what was read before a tap, so the order of lines within a test matters.
 */
#include <gtest/gtest.h>

#include "app/InputDriver.h"
#include "frame/PopupManager.h"
#include "frame/SoundManager.h"
#include "home/HomeStartPlay.h"
#include "home/HomeView.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameLoop.h"
#include "platform/device/ReviewManager.h"
#include "platform/device/WebView.h"
#include "platform/render/Font.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "tests/home/HomeFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackagedOverlay.h"

using namespace home;

namespace {

// Sent filters the recorded events by this list and keeps their order. Comparing its result
// therefore also proves that none of the other events named here was sent, while an event missing
// from the list goes unnoticed.
const std::vector<std::string> FIRST_RUN_EVENTS = {"rule_yes", "knowgame_yes", "finish_setting", "rule_no",
    "knowgame_no", "rule_click_watch_video_pop_up", "knowgame_no_watchvideo", "rule_click_rules",
    "knowgame_no_showrules", "rule_home", "finish_help", "finish_video"};

// A missing object or one without a Button counts as not interactable, so a false result alone
// does not prove that the button exists. ExpectGuided also looks up the graphics at each disabled
// path, which does need the object.
bool Interactable(HeadlessApp& app, const std::string& path)
{
    auto* o = app.Find(path);
    auto* button = o ? o->GetComponent<Button>() : nullptr;
    return button && button->Interactable();
}

// How many tweens run on the guide; ends them.
int GuidePulses(HeadlessApp& app) { return TweenExtensions::Kill(app.Find(GUIDE)); }

// For tests that begin at the question an unanswered install shows over home. Nothing boots on its
// own: a test calls Start, or boots with its own seed when it needs another language or an
// answered store.
class FirstRun : public HomeFixture {
protected:
    void Start()
    {
        Boot();
        ASSERT_TRUE(RunToHome());
        app->RunFor(0.2);
        ASSERT_TRUE(app->IsActive(QUESTION));
    }
    // Only play is left to press, and the guide points at it.
    void ExpectGuided()
    {
        EXPECT_TRUE(app->IsActive(GUIDE));
        // The guide and the daily goal exclude each other: an answered install shows the goal and
        // no guide.
        EXPECT_FALSE(app->IsActive(GOAL));
        EXPECT_TRUE(Interactable(*app, PLAY));
        for (const auto& path : {SETTINGS, PROFILE, LEADERBOARD, HELP, CONTACT, REVIEW}) {
            EXPECT_FALSE(Interactable(*app, path)) << path;
            ExpectFadedAsAWhole(path);
        }
    }
    // Every graphic of a disabled button, its frame, label and icon alike, at alpha 0.4.
    void ExpectFadedAsAWhole(const std::string& path)
    {
        for (Graphic* graphic : app->Find(path)->GetComponentsInChildren<Graphic>()) {
            // The fade may come from a canvas group above the graphic or from the button's own
            // tint, so both are multiplied. One of them at 0.4 passes; both at once would give
            // 0.16 and fail, as would a label that neither reaches.
            const float alpha = CanvasGroup::EffectiveAlpha(graphic->GameObject()) * graphic->TransitionTint().a;
            EXPECT_NEAR(alpha, HomeView::DISABLED_ALPHA, 0.01f) << path << "/" << graphic->GameObject()->Name();
        }
    }
};

TEST_F(FirstRun, APlayerWhoKnowsTheGameIsGuidedToPlayAtOnce)
{
    Start();
    EXPECT_FALSE(app->IsActive(GUIDE));
    ASSERT_TRUE(app->Tap(YES));
    app->RunFrames(2);
    EXPECT_EQ(Sent(FIRST_RUN_EVENTS), (std::vector<std::string>{"rule_yes", "knowgame_yes", "finish_setting"}));
    EXPECT_FALSE(app->Find(QUESTION));
    EXPECT_EQ(Setting("show_help"), "True");
    ExpectGuided();
    // The guide pulses between its size and 1.1 times it.
    app->RunFor(0.25);
    const float scale = app->Find(GUIDE)->Transform()->LocalScale().x;
    // Both bounds are strict, because a guide at rest has a scale of exactly 1. A quarter of a
    // second in, the pulse must be somewhere between its two ends.
    EXPECT_GT(scale, 1.0f);
    EXPECT_LT(scale, 1.1f);
    // This has to come after the scale is read, since counting the pulses ends them.
    EXPECT_EQ(GuidePulses(*app), 1);
}

TEST_F(FirstRun, TheRulesOpenAndTheGuideStartsWhenThePlayerLeavesThem)
{
    Start();
    ASSERT_TRUE(app->Tap(NO));
    app->RunFor(0.2);
    ASSERT_TRUE(app->IsActive(QUESTION));
    // The second question stands at the same path as the first, so the message is what tells them
    // apart. From here NO leads to the rules and YES to the video.
    EXPECT_EQ(app->TextOf(QUESTION + "/Message"), "Would you like to watch a short video\nor read the rules?");
    ASSERT_TRUE(app->Tap(NO));
    app->RunFor(0.2);
    ASSERT_TRUE(app->IsActive(RULES));
    // finish_help is sent and show_help is stored when the rules open, not when they close. A
    // player who quits while reading is therefore not asked again at the next start, although the
    // guide itself still waits for the rules to be left.
    EXPECT_EQ(Sent(FIRST_RUN_EVENTS),
        (std::vector<std::string>{
            "rule_no", "knowgame_no", "rule_click_rules", "knowgame_no_showrules", "rule_home", "finish_help"}));
    EXPECT_EQ(Setting("show_help"), "True");
    EXPECT_FALSE(app->IsActive(GUIDE)) << "the guide waits for the rules";

    ASSERT_TRUE(app->Tap(RULES_BACK));
    app->RunFrames(2);
    EXPECT_FALSE(app->Find(RULES));
    ExpectGuided();

    // What the popup left on the key runs no second finish and does not quit: only a
    // home screen shown anew takes the key back.
    app->Back();
    app->RunFrames(2);
    // On the home of an answered install the same key does quit, as BackOnHomeQuitsCleanly shows.
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
    EXPECT_EQ(Screen(), "ScreenHomeView");
    EXPECT_EQ(GuidePulses(*app), 1);
}

TEST_F(FirstRun, TheVideoOpensInTheWebViewAndTheGuideStartsOnceItCloses)
{
    Start();
    ASSERT_TRUE(app->Tap(NO));
    app->RunFor(0.2);
    ASSERT_TRUE(app->Tap(YES));
    app->RunFrames(2);
    EXPECT_EQ(WebPages(), std::vector<std::string>{"https://brimvale.example/tutorial/en"});
    // finish_video is in the filter list but not in this result: unlike finish_help, it is sent
    // when the page closes, and is counted further down.
    EXPECT_EQ(Sent(FIRST_RUN_EVENTS),
        (std::vector<std::string>{
            "rule_no", "knowgame_no", "rule_click_watch_video_pop_up", "knowgame_no_watchvideo"}));
    EXPECT_EQ(Setting("show_help"), "True");
    EXPECT_FALSE(app->Find(QUESTION));

    app->RunFor(1);
    EXPECT_FALSE(app->IsActive(GUIDE)) << "the guide started before the player was through with the video";
    ASSERT_TRUE(app->Tap(VIDEO_CLOSE));
    app->RunFrames(3);
    EXPECT_FALSE(WebView::IsOpen());
    EXPECT_EQ(CountSent("finish_video"), 1);
    ExpectGuided();
    EXPECT_EQ(GuidePulses(*app), 1);
}

TEST_F(FirstRun, AJapanesePlayerGetsTheJapaneseVideo)
{
    // The seed sets a preference but no show_help row, so the questions still appear. Start can't
    // be used here, because it boots without a seed.
    Boot(R"({"prefs": {"LocalizeSetting": 2}})");
    ASSERT_TRUE(RunToHome());
    app->RunFor(0.2);
    ASSERT_TRUE(app->Tap(NO));
    app->RunFor(0.2);
    ASSERT_TRUE(app->Tap(YES));
    app->RunFrames(2);
    EXPECT_EQ(WebPages(), std::vector<std::string>{"https://brimvale.example/tutorial/ja"});
}

TEST_F(FirstRun, AnAnsweredInstallIsAskedNothingAndEveryButtonIsUsable)
{
    // The default seed has show_help at True, which is what keeps the question away.
    BootToHome();
    app->RunFor(0.5);
    EXPECT_FALSE(app->Find(QUESTION));
    EXPECT_FALSE(app->IsActive(GUIDE));
    EXPECT_TRUE(app->IsActive(GOAL));
    for (const auto& path : {PLAY, SETTINGS, PROFILE, LEADERBOARD, HELP, CONTACT, REVIEW}) {
        EXPECT_TRUE(Interactable(*app, path)) << path;
    }
}

TEST_F(FirstRun, ASecondFinishKillsTheFirstPulseAndAFinishAfterHomeHasGoneTouchesNothing)
{
    Start();
    ASSERT_TRUE(app->Tap(NO));
    app->RunFor(0.2);
    ASSERT_TRUE(app->Tap(NO));
    app->RunFor(0.2);
    // The rules are still open here, so the finish that follows their closing has yet to run. It
    // is used below to reach a home screen that is gone.
    auto* view = app->Find(HOME)->GetComponent<HomeView>();
    view->ShowTutorialForStart();
    view->ShowTutorialForStart();
    // Had the second call left the first pulse running, two would be counted here.
    EXPECT_EQ(GuidePulses(*app), 1);

    // The rules popup outlives the home screen it was opened from.
    ScreenManager::Instance()->ShowScreen(ScreenName::Home);
    app->RunFor(0.2);
    ASSERT_TRUE(app->IsActive(RULES));
    // Leaving the rules runs the finish that belongs to the replaced home.
    ASSERT_TRUE(app->Tap(RULES_BACK));
    app->RunFrames(2);
    EXPECT_FALSE(app->Find(RULES));
    EXPECT_FALSE(app->IsActive(GUIDE)) << "the old home's finish reached the new home";
    // A finish applied to the new home would have disabled this button, as ExpectGuided shows for
    // the first run.
    EXPECT_TRUE(Interactable(*app, SETTINGS));
}

using Home = HomeFixture;

// A popup's card over home ends above the foot's links, so it neither cuts them in half
// nor meets the banner's strip below them.
TEST_F(Home, PopupCardsKeepClearOfTheFootLinks)
{
    BootToHome();
    const auto foot = app->Find(AREA + "/Foot")->Transform()->ScreenCorners();
    const float footTop = foot[1].y; // window pixels, y down
    // A null button marks a popup that the test opens by name instead of through a tap on home.
    struct Card {
        const char* button;
        const char* name;
    };
    for (const Card& c : {Card{"ProfileButton", "PopupProfileView"}, Card{"SettingButton", "PopupSettingView"},
             Card{"LeaderboardButton", "PopUpLeaderboardView"}, Card{nullptr, "PopupSettingOnePageView"}}) {
        SCOPED_TRACE(c.name);
        if (c.button) {
            ASSERT_TRUE(app->Tap(AREA + "/" + c.button));
        } else {
            ASSERT_TRUE(PopupManager::Instance()->ShowPopup(c.name, PopupManager::POPUP_FOLDER));
        }
        app->RunFor(0.5);
        const std::string panel = "PopupCanvas/" + std::string(c.name) + "/Panel";
        ASSERT_TRUE(app->IsActive(panel));
        // Corner 0 lies at the bottom and corner 1 at the top. With y growing downwards, a card
        // whose bottom is at 700 clears links whose top is at 720.
        const float cardBottom = app->Find(panel)->Transform()->ScreenCorners()[0].y;
        EXPECT_LT(cardBottom, footTop);
        EXPECT_GE(app->Find(panel)->Transform()->ScreenCorners()[1].y, 0) << "the card's top stays on the window";
        // The card is hidden and given half a second to go before the next round taps a button on
        // home.
        PopupManager::Hide();
        app->RunFor(0.5);
    }
}

TEST_F(Home, TwoTapsOnPlayHalfASecondApartStartOneSessionAtTheChosenN)
{
    BootToHome();
    EXPECT_EQ(app->TextOf(LEVEL), "2");
    ASSERT_TRUE(app->Tap(PLUS));
    // The position is read before the first tap, because the play button goes away with home. The
    // second press is then sent to the same spot on the window, whatever lies there by now.
    const Vector2 at = InputDriver::CentreOf(*app->Find(PLAY));
    ASSERT_TRUE(app->Tap(PLAY));
    ASSERT_EQ(Screen(), "ScreenMainView");
    // The handle turns false once its object is destroyed, so it still being true later shows that
    // the first session's screen was not replaced.
    Handle<GameObject> game = ScreenManager::Instance()->CurrentScreen();
    app->RunFor(0.5);
    InputDriver::PointerDown(at);
    app->RunFrames(1);
    InputDriver::PointerUp(at);
    app->RunFrames(1);
    EXPECT_TRUE(game) << "a second session was started";
    EXPECT_EQ(CountSent("start_home"), 1);
    EXPECT_EQ(CountSent("start_game1"), 1);
    EXPECT_NE(Key(KeyName::FirstPlay), "False");
    // std::stoll throws when the text does not begin with a number, and gtest reports that as a
    // failure too.
    EXPECT_GT(std::stoll(Key(KeyName::FirstPlay)), 630000000000000000LL) << "no tick count of this century";
    // Home started at 2 and plus was pressed once, so the session runs at 3.
    EXPECT_EQ(app->TextOf("ScreenCanvas/ScreenMainView/SafeArea/Level"), "N   =   3");
}

TEST_F(Home, ThePlayActionTakesOneStartASecondAndOnlyTheFirstEverIsTheFirstPlay)
{
    BootToHome();
    // The action is made apart from the home screen's button, so it can be called again after the
    // first start has replaced home.
    HomeStartPlay play(ScreenManager::Instance());
    auto action = play.ShowMain();
    // Each gap counts from the tap before, so the taps fall at 0, 0.5, 0.95, 1.0, 1.5, 2.0 and 4.0
    // seconds. Those at 0, 1.0, 2.0 and 4.0 start a game: a second must pass since the last start.
    // A refused tap does not restart the wait, or the one at 1.0, just 0.05 after a refusal, would
    // be refused as well.
    const struct {
        double after;
        bool starts;
    } taps[] = {{0, true}, {0.5, false}, {0.45, false}, {0.05, true}, {0.5, false}, {0.5, true}, {2, true}};
    int starts = 0;
    for (const auto& tap : taps) {
        app->RunFor(tap.after);
        Handle<GameObject> before = ScreenManager::Instance()->CurrentScreen();
        action();
        // A start shows as a change of the current screen. A handle that has turned false means
        // the earlier screen was destroyed, which counts as a start too.
        const bool started = !before || ScreenManager::Instance()->CurrentScreen() != before.Get();
        EXPECT_EQ(started, tap.starts) << "after " << tap.after;
        starts += started;
    }
    // Four of the seven taps start a game, so start_home is sent four times, but start_game1 just
    // for the first.
    EXPECT_EQ(CountSent("start_home"), starts);
    EXPECT_EQ(CountSent("start_game1"), 1);
    EXPECT_FALSE(HomeStartPlay::IsFirstPlay());
}

TEST_F(Home, TheStepperStopsAt1And8AndClicksAtEachPress)
{
    BootToHome();
    auto sfx = SoundManager::Instance()->sfxAudio;
    auto press = [&](const std::string& path) {
        // The clip is cleared before each tap, so the click found afterwards belongs to this press
        // and not to an earlier one. This also covers presses at a bound, which click without
        // changing the number.
        sfx->SetClip(nullptr);
        EXPECT_TRUE(app->Tap(path));
        EXPECT_TRUE(sfx->clip() && sfx->clip()->Name() == "SfxClick") << path;
        return app->TextOf(LEVEL);
    };
    // The number begins at 2, so the first press reaches 1 and the second stays there.
    EXPECT_EQ(press(MINUS), "1");
    EXPECT_EQ(press(MINUS), "1");
    EXPECT_EQ(Setting("nlevel"), "1");
    for (int n = 2; n <= 8; ++n) {
        EXPECT_EQ(press(PLUS), std::to_string(n));
    }
    EXPECT_EQ(press(PLUS), "8");
    EXPECT_EQ(Setting("nlevel"), "8");
}

TEST_F(Home, AStoredNPastTheBoundsShowsAsStoredAndOnlyStepsBackIntoThem)
{
    // 9 is one past the upper bound and is not clamped on loading. Plus leaves it at 9, and minus
    // takes it to 8, which is then stored.
    BootToHome(Answered(R"({"Name": "nlevel", "Value": "9"})"));
    EXPECT_EQ(app->TextOf(LEVEL), "9");
    ASSERT_TRUE(app->Tap(PLUS));
    EXPECT_EQ(app->TextOf(LEVEL), "9");
    ASSERT_TRUE(app->Tap(MINUS));
    EXPECT_EQ(app->TextOf(LEVEL), "8");
    EXPECT_EQ(Setting("nlevel"), "8");
}

TEST_F(Home, ContactHandsTheSupportAddressToTheMailProgram)
{
    BootToHome();
    ASSERT_TRUE(app->Tap(CONTACT));
    // The whole list is compared, so a second address handed over by the same tap would fail.
    EXPECT_EQ(Opened(), std::vector<std::string>{"mailto:support@brimvale.example"});
}

TEST_F(Home, BackOnHomeQuitsCleanly)
{
    BootToHome();
    // No popup or web page is open at this point. With one open, Back closes that first, as the
    // rules test shows.
    app->Back();
    EXPECT_TRUE(FrameLoop::IsQuitRequested());
    EXPECT_EQ(FrameLoop::ExitCode(), 0);
}

TEST_F(Home, ReviewAsksTheStore)
{
    BootToHome();
    ASSERT_TRUE(app->Tap(REVIEW));
    // The limit is a number of frames, so the store's dialog has 30 frames to show.
    EXPECT_TRUE(app->RunUntil([] { return ReviewManager::IsShowing(); }, 30));
}

TEST_F(Home, SettingsAndProfileOpenTheirPopupsAndALevelChangedInSettingsShowsOnClose)
{
    // Both popups are replaced by a bare dialog frame, so the test does not depend on their real
    // contents. The templates are written before the boot because home reads the settings template
    // while it stands, ahead of any tap.
    PackagedOverlay overlay;
    const char* probe = R"({"include": "Common/DialogFrame", "name": "%s"})";
    char settings[128];
    char profile[128];
    std::snprintf(settings, sizeof settings, probe, PopupManager::SETTING_NAME);
    std::snprintf(profile, sizeof profile, probe, HomeView::PROFILE_NAME);
    overlay.Write(std::string("Prefabs/Popup/") + PopupManager::SETTING_NAME, settings);
    overlay.Write(std::string("Prefabs/Popup/") + HomeView::PROFILE_NAME, profile);
    BootToHome();

    ASSERT_TRUE(app->Tap(SETTINGS));
    EXPECT_TRUE(PopupManager::Instance()->IsOpen(PopupManager::SETTING_NAME));
    EXPECT_EQ(CountSent("settings_home"), 1);
    // The setting changes underneath the open popup. Home's label must keep the old number until
    // the popup is hidden, and only then read the new one.
    TableSetting::Update("nlevel", "6");
    app->RunFrames(2);
    EXPECT_EQ(app->TextOf(LEVEL), "2") << "shown before the settings were left";
    PopupManager::Hide();
    app->RunFrames(2);
    EXPECT_EQ(app->TextOf(LEVEL), "6");

    ASSERT_TRUE(app->Tap(PROFILE));
    EXPECT_TRUE(PopupManager::Instance()->IsOpen(HomeView::PROFILE_NAME));
}

// Home has the settings read on a worker while it stands, so their first opening reads
// no file: here the template is spoilt after home showed, and the popup opens whole.
TEST_F(Home, TheSettingsAreReadWhileHomeStandsAndTheirFirstOpeningReadsNoTemplate)
{
    PackagedOverlay overlay;
    BootToHome();
    app->RunFrames(5);
    // The text breaks off in the middle of a JSON object, so reading it now would fail. The frames
    // before this give the worker time to read the good template first.
    overlay.Write(std::string("Prefabs/Popup/") + PopupManager::SETTING_NAME, "{\"name\": ");

    LogCapture log;
    ASSERT_TRUE(app->Tap(SETTINGS));
    ASSERT_TRUE(PopupManager::Instance()->IsOpen(PopupManager::SETTING_NAME));
    EXPECT_TRUE(app->IsActive("PopupCanvas/PopupSettingView/Panel"));
    EXPECT_TRUE(log.Errors().empty());
}

// While home stands, the labels the settings open with are laid out and rasterised, so
// the first frame that shows them makes no line of text anew.
TEST_F(Home, TheSettingsLabelsAreRasterisedWhileHomeStands)
{
    BootToHome();
    app->RunFrames(60);
    ASSERT_TRUE(app->Tap(SETTINGS));
    ASSERT_TRUE(PopupManager::Instance()->IsOpen(PopupManager::SETTING_NAME));
    // The platform's class is meant here, not the fixture's Screen(): C++ ignores functions when
    // it looks up a name before "::".
    const float scale = Canvas::ScaleFactorFor(Screen::Width(), Screen::Height());
    int shown = 0;
    for (Text* text : app->Find("PopupCanvas/PopupSettingView")->GetComponentsInChildren<Text>()) {
        // Hidden or empty labels draw nothing when the popup opens, so they need not be cached.
        if (!text->GameObject()->ActiveInHierarchy() || text->GetText().empty()) {
            continue;
        }
        SCOPED_TRACE(text->GetText());
        const std::size_t runs = Font::Default().CachedRunCount();
        // Preparing a label that is not cached yet would add a run and raise the count. An
        // unchanged count means its text was already laid out at this scale.
        text->Prepare(scale);
        EXPECT_EQ(Font::Default().CachedRunCount(), runs);
        ++shown;
    }
    // Without this the test would pass even if the loop had skipped all the labels.
    EXPECT_GT(shown, 5);
}

TEST_F(Home, HelpOpensTheRulesWhichOnlyCloseOnBack)
{
    BootToHome();
    ASSERT_TRUE(app->Tap(HELP));
    app->RunFor(0.2);
    ASSERT_TRUE(app->IsActive(RULES));
    EXPECT_EQ(CountSent("rule_home"), 1);
    // The page is the one the first run shows, but opened from the button it finishes nothing: no
    // finish_help here, and no guide after closing.
    EXPECT_EQ(CountSent("finish_help"), 0);
    ASSERT_TRUE(app->Tap(RULES_VIDEO));
    app->RunFrames(2);
    EXPECT_EQ(CountSent("rule_click_watch_video_help"), 1);
    EXPECT_EQ(WebPages(), std::vector<std::string>{"https://brimvale.example/tutorial/en"});
    app->Back(); // the web view's
    app->RunFrames(2);
    EXPECT_FALSE(WebView::IsOpen());
    EXPECT_TRUE(app->IsActive(RULES));
    // The second Back closes the rules and stops there. The quit that Back causes on a bare home
    // must not happen in the same press.
    app->Back();
    app->RunFrames(2);
    EXPECT_FALSE(app->Find(RULES));
    EXPECT_FALSE(app->IsActive(GUIDE));
    EXPECT_TRUE(Interactable(*app, SETTINGS));
    EXPECT_FALSE(FrameLoop::IsQuitRequested());
}

// One language: the number stored under LocalizeSetting, the page that must be active, its sibling
// that must not be, and the translated title.
struct RulesLanguage {
    const char* name;
    int language;
    const char* shown;
    const char* hidden;
    const char* title;
};

class RulesByLanguage : public HomeFixture, public testing::WithParamInterface<RulesLanguage> {};

TEST_P(RulesByLanguage, TheJapanesePageIsForJapaneseOnly)
{
    const auto& c = GetParam();
    // The seed is spelled out because Answered writes just the store, and this test also needs a
    // preference beside it.
    BootToHome(R"({"prefs": {"LocalizeSetting": )" + std::to_string(c.language) +
        R"(}, "store": {"SettingTable": [{"Name": "show_help", "Value": "True"}]}})");
    ASSERT_TRUE(app->Tap(HELP));
    app->RunFor(0.2);
    const std::string content = RULES + "/SafeArea/Rules/Content/";
    EXPECT_TRUE(app->IsActive(content + c.shown));
    EXPECT_FALSE(app->IsActive(content + c.hidden));
    EXPECT_EQ(app->TextOf(RULES + "/SafeArea/Title"), c.title);
}

// Chinese is the telling case: its title is translated, yet it gets the same page as English, so
// the Japanese page depends on Japanese and not on any language other than English. The names
// become part of the test names, where gtest allows letters, digits and underscores and no
// duplicates.
INSTANTIATE_TEST_SUITE_P(Languages, RulesByLanguage,
    testing::Values(RulesLanguage{"en", 1, "RulesPage", "RulesPageJa", "How to Play"},
        RulesLanguage{"ja", 2, "RulesPageJa", "RulesPage", "遊び方"},
        RulesLanguage{"zh", 3, "RulesPage", "RulesPageJa", "玩法说明"}),
    [](const testing::TestParamInfo<RulesLanguage>& info) { return std::string(info.param.name); });

} // namespace
