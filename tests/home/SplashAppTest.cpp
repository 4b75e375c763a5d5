/*
 * Runs the splash against a seeded version note or a cloud fault, and checks whether it goes on to
 * home, how long that takes and when the update dialog holds it back. VersionNote() builds the
 * seed, and Set() puts a fault in place before Boot(). The dialog comes up for a newer version
 * marked as forced; SplashPasses takes other endings, malformed versions and failed reads among
 * them, through to home.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frame/PopupManager.h"
#include "home/ScreenSplashView.h"
#include "localisation/EnumLanguageSetting.h"
#include "platform/core/AppInfo.h"
#include "platform/core/EngineTime.h"
#include "platform/scene/SceneManager.h"
#include "tests/home/HomeFixture.h"
#include "tests/support/EnglishLeftovers.h"

using namespace home;

namespace {

// The seed also sets show_help to True, so that the first-run question does not cover home when
// the splash lets the player through.
std::string VersionNote(const std::string& version, bool force)
{
    return R"({"store": {"SettingTable": [{"Name": "show_help", "Value": "True"}]}, "cloud": {"Settings": {"Version": )"
           R"({"Version": ")" +
        version + R"(", "IsForceUpdate": )" + (force ? "true" : "false") + "}}}}";
}

using Splash = HomeFixture;

TEST_F(Splash, AFreshStartShowsTheVersionForASecondThenAsksWhetherThePlayerKnowsTheGame)
{
    Boot();
    EXPECT_EQ(app->TextOf(SPLASH + "/SafeArea/Version"), "v" + AppInfo::Version());
    app->RunFor(0.9);
    EXPECT_EQ(Screen(), "ScreenSplashView");
    EXPECT_FALSE(app->Find(QUESTION));
    ASSERT_TRUE(RunToHome(0.3));
    app->RunFor(0.2);
    ASSERT_TRUE(app->IsActive(QUESTION));
    EXPECT_EQ(app->TextOf(QUESTION + "/Message"), "Have you played dual n-back before?");
    EXPECT_EQ(app->TextOf(YES + "/Label"), "Yes");
    EXPECT_EQ(app->TextOf(NO + "/Label"), "No");
}

TEST_F(Splash, AnOlderBuildThatMustUpdateStopsAtTheDialogWhoseOkOpensTheStoreAndStartsOver)
{
    Boot(VersionNote("99.0", true));
    app->RunFor(1.2);
    EXPECT_EQ(Screen(), "ScreenSplashView");
    ASSERT_TRUE(app->IsActive(UPDATE));
    EXPECT_EQ(app->TextOf(UPDATE + "/Message"), "A new version is available.\nPlease update the app to keep playing.");
    // The handle turns false once its object is destroyed, which is how the check below knows that
    // the old scene is gone.
    Handle<GameObject> splash = app->Find(SPLASH);

    ASSERT_TRUE(app->Tap(UPDATE + "/OkButton"));
    app->RunFrames(1);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://brimvale.example/update"});
    EXPECT_FALSE(splash) << "the main scene was not loaded again";
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), ScreenSplashView::MAIN_SCENE);
    EXPECT_FALSE(app->Find(UPDATE));

    // The build is still old: the new scene's splash brings the dialog back.
    ASSERT_TRUE(app->RunToFirstScreen());
    EXPECT_EQ(Screen(), "ScreenSplashView");
    app->RunFor(1.2);
    EXPECT_TRUE(app->IsActive(UPDATE));
    EXPECT_EQ(Screen(), "ScreenSplashView");
}

// The dialog's texts come from the table, the button's too.
TEST_F(Splash, TheUpdateDialogSpeaksTheInterfaceLanguage)
{
    auto seed = nlohmann::json::parse(VersionNote("99.0", true));
    seed["prefs"]["LocalizeSetting"] = static_cast<int>(EnumLanguageSetting::Chinese);
    Boot(seed.dump());
    app->RunFor(1.2);
    ASSERT_TRUE(app->IsActive(UPDATE));
    EXPECT_EQ(app->TextOf(UPDATE + "/Message"), "新版本已发布。\n请更新应用后继续游戏。");
    EXPECT_EQ(EnglishLeftovers(*app->Find(UPDATE)), std::vector<std::string>{});
    EXPECT_EQ(app->TextOf(UPDATE + "/OkButton/Label"), "确定");
}

// Every way the check can end, except a demanded update, goes on to home.
struct Passing {
    const char* name;
    const char* seed; // empty: no version note at all
    const char* faultKey;
    const char* faultValue;
    double atMost; // engine seconds from the splash to home
};

class SplashPasses : public HomeFixture, public testing::WithParamInterface<Passing> {};

TEST_P(SplashPasses, ToHomeWithinTheLimit)
{
    const Passing& c = GetParam();
    if (*c.faultKey) {
        Set(c.faultKey, c.faultValue);
    }
    // An empty seed stands for a cloud without a version note. In EQUAL_NOTE the 7 characters of
    // BUILD and its quotes are swapped for the running build's version, which keeps the case equal
    // whatever that version is.
    std::string seed = *c.seed ? std::string(c.seed) : Answered();
    if (auto at = seed.find("\"BUILD\""); at != std::string::npos) {
        seed.replace(at, 7, "\"" + AppInfo::Version() + "\"");
    }
    Boot(seed);
    const double shown = EngineTime::Time();
    ASSERT_TRUE(RunToHome(c.atMost + 0.1)) << "still on the splash";
    const double took = EngineTime::Time() - shown;
    EXPECT_LE(took, c.atMost + 0.05);
    // The lower bound shows that an early answer does not cut the splash short of WAIT_SECONDS.
    EXPECT_GE(took, ScreenSplashView::WAIT_SECONDS - 0.05);
    EXPECT_FALSE(PopupManager::Instance()->IsOpen("ConfirmViewOk"));
}

// Passing keeps bare pointers from c_str(), so these strings live at namespace scope and must stay
// unchanged until the cases have run.
const std::string NEWER_NOTE_NO_FLAG = VersionNote("99.0", false);
// The build's own version, filled in when the case runs.
const std::string EQUAL_NOTE = VersionNote("BUILD", true);
const std::string OLDER_NOTE = VersionNote("0.0.1", true);
const std::string BAD_NOTE = VersionNote("1..2", true);
const std::string SIGNED_NOTE = VersionNote("+99.0", true);

// Equal, Older, EmptyPart and Signed carry the forced flag and still pass: 1..2 and +99.0 do not
// count as newer versions. A failed read adds no wait, while an unreachable or silent store may
// use up the read limit on top of the first second.
INSTANTIATE_TEST_SUITE_P(Versions, SplashPasses,
    testing::Values(Passing{"NewerWithoutTheFlag", NEWER_NOTE_NO_FLAG.c_str(), "", "", 1.1},
        Passing{"Equal", EQUAL_NOTE.c_str(), "", "", 1.1}, Passing{"Older", OLDER_NOTE.c_str(), "", "", 1.1},
        Passing{"EmptyPart", BAD_NOTE.c_str(), "", "", 1.1}, Passing{"Signed", SIGNED_NOTE.c_str(), "", "", 1.1},
        Passing{"NoNote", "", "", "", 1.1}, Passing{"ReadFails", "", "cloud.fail", "get", 1.1},
        Passing{"Unreachable", "", "cloud.unreachable", "true", 1 + ScreenSplashView::VERSION_READ_LIMIT_SECONDS},
        Passing{"NeverAnswers", "", "cloud.latencySeconds", "1e9", 1 + ScreenSplashView::VERSION_READ_LIMIT_SECONDS}),
    [](const testing::TestParamInfo<Passing>& info) { return std::string(info.param.name); });

TEST_F(Splash, AnUnreachableStoreKeepsThePlayerOnTheSplashForTheWholeLimitOnly)
{
    Set("cloud.unreachable", "true");
    Boot();
    // The two checks bracket the moment: still on the splash 0.2 seconds before the limit, on home
    // 0.1 after it.
    app->RunFor(ScreenSplashView::WAIT_SECONDS + ScreenSplashView::VERSION_READ_LIMIT_SECONDS - 0.2);
    EXPECT_EQ(Screen(), "ScreenSplashView");
    app->RunFor(0.3);
    EXPECT_EQ(Screen(), "ScreenHomeView");
}

TEST_F(Splash, ASplashReplacedWhileTheReadIsOutDoesNothingWhenTheAnswerComes)
{
    Set("cloud.latencySeconds", "2");
    Boot(VersionNote("99.0", true));
    // The answer takes 2 seconds, so at 1.5 the read is still out when the result screen replaces
    // the splash. Running on to 3.5 lets it arrive; the note demands an update, which would open
    // the dialog if the old splash still acted.
    app->RunFor(1.5);
    ScreenManager::Instance()->ShowScreen(ScreenName::Result);
    app->RunFor(2);
    EXPECT_EQ(Screen(), "ScreenResultView");
    EXPECT_FALSE(app->Find(UPDATE));
}

} // namespace
