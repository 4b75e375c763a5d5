/*
 * Runs the program headless and checks how one screen replaces another. The fixture lays down
 * screen templates in an overlay before the program starts, so a tap on the splash screen goes
 * through the real button and on to the screen manager. Each test then reads the outcome from
 * shared state: a handle to the old object, the manager's current screen, and the clip on the
 * music source, which the tap tests clear first.
 */
#include <gtest/gtest.h>

#include "frame/ScreenManager.h"
#include "frame/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/app/FrameProbes.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LogCapture.h"

namespace {

// Runs the frame loop to a screen whose first tap switches to the home screen.
class ScreenSwitch : public testing::Test {
protected:
    void SetUp() override
    {
        probes::Register();
        probes::WriteSwitchScreens(overlay);
        app = std::make_unique<HeadlessApp>();
        ASSERT_TRUE(app->RunToFirstScreen());
        app->RunFor(0.2);
    }

    // Forgets the last clip, so a played switch sound shows.
    static void ClearBgm() { SoundManager::Instance()->bgmAudio->SetClip(nullptr); }
    static std::string BgmClip()
    {
        auto clip = SoundManager::Instance()->bgmAudio->clip();
        return clip ? clip->Name() : "";
    }

    // Declared before the app, so it is destroyed after it: members go in reverse order, and the
    // templates outlast the program that loads them.
    PackagedOverlay overlay;
    std::unique_ptr<HeadlessApp> app;
};

TEST_F(ScreenSwitch, ATapDestroysTheOldScreenPlaysTheSwitchSoundAndEnters)
{
    // A handle turns false once its object is destroyed, which a plain pointer could not tell.
    Handle<GameObject> splash = app->Find("ScreenCanvas/ScreenSplashView");
    ClearBgm();
    ASSERT_TRUE(app->Tap("ScreenCanvas/ScreenSplashView/Go"));

    EXPECT_FALSE(splash);
    GameObject* home = ScreenManager::Instance()->CurrentScreen();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Name(), "ScreenHomeView");
    EXPECT_EQ(BgmClip(), "BgmSwitch");
    EXPECT_TRUE(SoundManager::Instance()->bgmAudio->isPlaying());
    auto* group = home->GetComponent<CanvasGroup>();
    // The entrance begins at scale 1.03 and alpha 0; the alpha is full after 0.05 and the scale is
    // back at 1 after 0.1.
    EXPECT_FLOAT_EQ(home->Transform()->LocalScale().x, 1.03f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);

    app->RunFor(0.05);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    app->RunFor(0.05);
    EXPECT_FLOAT_EQ(home->Transform()->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(home->Transform()->LocalScale().y, 1);
}

TEST_F(ScreenSwitch, ASwitchToTheShownScreenMakesItAnew)
{
    ASSERT_TRUE(app->Tap("ScreenCanvas/ScreenSplashView/Go"));
    app->RunFor(0.2);
    Handle<GameObject> first = ScreenManager::Instance()->CurrentScreen();
    ClearBgm();
    ASSERT_TRUE(app->Tap("ScreenCanvas/ScreenHomeView/Go"));
    EXPECT_FALSE(first);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreen()->Name(), "ScreenHomeView");
    EXPECT_EQ(BgmClip(), "BgmSwitch");
    // One child under the parent means the former home screen is gone, not merely covered by its
    // twin.
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreen()->Parent()->ChildCount(), 1u);
}

TEST_F(ScreenSwitch, AScreenWithoutATemplateKeepsTheCurrentOneAndLogsThePath)
{
    // Taken away after the start, so the splash screen is already up when the load fails.
    overlay.Remove("Prefabs/Screen/ScreenResultView");
    LogCapture log;
    Handle<GameObject> splash = ScreenManager::Instance()->CurrentScreen();
    EXPECT_EQ(ScreenManager::Instance()->ShowScreen(ScreenName::Result), nullptr);
    app->RunFrames(1);
    EXPECT_TRUE(splash);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreen(), splash.Get());
    // Exactly one line names the path: a failed load is reported, but not repeated on the
    // following frame.
    EXPECT_EQ(log.Count("Prefabs/Screen/ScreenResultView"), 1);
}

TEST_F(ScreenSwitch, TheShellsOfEveryScreenLoad)
{
    for (auto name : {ScreenName::Home, ScreenName::Main, ScreenName::Result, ScreenName::Splash}) {
        GameObject* screen = ScreenManager::Instance()->ShowScreen(name);
        ASSERT_NE(screen, nullptr) << EnumToName(name);
        EXPECT_NE(screen->GetComponent<CanvasGroup>(), nullptr);
        app->RunFrames(1);
    }
}

} // namespace
