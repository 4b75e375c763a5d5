#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "frame/IAnalyticsService.h"
#include "frame/ILoadingService.h"
#include "frame/IPreferenceService.h"
#include "frame/IPrefsService.h"
#include "frame/ITemplateService.h"
#include "frame/ITesselGamingServices.h"
#include "frame/ITweenService.h"
#include "frame/IUtilityService.h"
#include "frame/MainThreadRunner.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "frame/SoundManager.h"
#include "frame/SwipeController.h"
#include "frame/TweenService.h"
#include "online/IFirestoreService.h"
#include "online/ILeaderboardService.h"
#include "online/ISettingsService.h"
#include "platform/cloud/PushMessagingKit.h"
#include "platform/core/AppConfig.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/JsonText.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/render/Pixels.h"
#include "platform/scene/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/app/FrameProbes.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackagedOverlay.h"

namespace {

const char* FAILED = "Cloud services initialisation failed";
const std::string SPLASH = "ScreenCanvas/ScreenSplashView";

void SetCloudStartFails(bool fails)
{
    setenv(AppConfig::EnvironmentName("cloud.initFails").c_str(), fails ? "true" : "false", 1);
    AppConfig::Reload();
}

void LeaveAndReturn()
{
    Application::SetPaused(true);
    Application::SetPaused(false);
}

TEST(StartUp, TheEntrySceneSetsUpTheStoreAndTheMainSceneShowsTheSplash)
{
    HeadlessApp app;
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), App::ENTRY_SCENE);
    EXPECT_TRUE(std::filesystem::exists(app.DataDir() / "database" / "main.db"));

    ASSERT_TRUE(app.RunToFirstScreen());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), App::MAIN_SCENE);
    EXPECT_TRUE(app.IsActive(SPLASH));
    EXPECT_TRUE(ServiceManager::Resolve<ITesselGamingServices>()->IsInitialize());

    // Every service of the fixed order is there; the tween service callers use is not the registered one.
    EXPECT_NE(ServiceManager::Resolve<IPreferenceService>(), nullptr);
    EXPECT_NE(ServiceManager::Resolve<ITemplateService>(), nullptr);
    EXPECT_NE(ServiceManager::Resolve<ILoadingService>(), nullptr);
    EXPECT_NE(ServiceManager::Resolve<IFirestoreService>(), nullptr);
    EXPECT_NE(ServiceManager::Resolve<IUtilityService>(), nullptr);
    EXPECT_NE(ServiceManager::Resolve<ILeaderboardService>(), nullptr);
    EXPECT_NE(ServiceManager::Resolve<IPrefsService>(), nullptr);
    EXPECT_NE(ServiceManager::Resolve<ISettingsService>(), nullptr);
    EXPECT_NE(ServiceManager::Resolve<IAnalyticsService>(), nullptr);
    auto registered = ServiceManager::Resolve<ITweenService>();
    ASSERT_NE(registered, nullptr);
    EXPECT_NE(&TweenService::Instance(), registered.get());

    // The game's layers stay below the kits' overlays.
    for (Canvas* canvas : Canvas::RootCanvases()) {
        EXPECT_LT(canvas->SortingOrder(), 30000) << canvas->Name();
    }
}

TEST(StartUp, TheSplashEntersFromTransparentToShownWithinATenthOfASecond)
{
    HeadlessApp app;
    ASSERT_TRUE(app.RunToFirstScreen());
    TempDir out;
    // The wordmark's ink sits at the centre once the fade is done.
    app.Screenshot(out / "first.png");
    const auto first = Pixels::Load(out / "first.png").At(270, 480);
    app.RunFor(0.1);
    app.Screenshot(out / "shown.png");
    const auto shown = Pixels::Load(out / "shown.png").At(270, 480);
    EXPECT_GT(first.r, 230) << "the first frame is still transparent";
    EXPECT_LT(shown.r, 80) << "the wordmark shows";
}

TEST(StartUp, AFailedCloudStartIsLoggedOnceTheSplashShowsAnywayAndEachReturnRetries)
{
    SetCloudStartFails(true);
    LogCapture log;
    HeadlessApp app;
    ASSERT_TRUE(app.RunToFirstScreen());
    EXPECT_TRUE(app.IsActive(SPLASH));
    EXPECT_EQ(log.Count(FAILED), 1);
    auto services = ServiceManager::Resolve<ITesselGamingServices>();
    EXPECT_FALSE(services->IsInitialize());

    // A pause alone does nothing; the return tries once more.
    Application::SetPaused(true);
    EXPECT_EQ(log.Count(FAILED), 1);
    Application::SetPaused(false);
    app.RunFrames(1);
    EXPECT_EQ(log.Count(FAILED), 2);
    EXPECT_TRUE(app.IsActive(SPLASH));

    SetCloudStartFails(false);
    LeaveAndReturn();
    app.RunFrames(1);
    EXPECT_TRUE(services->IsInitialize());

    // Once started, a return does not start again: a failure now would be logged.
    SetCloudStartFails(true);
    LeaveAndReturn();
    app.RunFrames(1);
    EXPECT_EQ(log.Count(FAILED), 2);
    SetCloudStartFails(false);
}

TEST(StartUp, AReloadOfTheMainSceneLeavesNoStaleStatics)
{
    PackagedOverlay overlay;
    probes::Register();
    overlay.Write("Prefabs/Popup/PopupBackProbe",
        R"({"include": "Common/DialogFrame", "name": "PopupBackProbe", "components": [{"type": "BackProbe"}]})");
    HeadlessApp app;
    ASSERT_TRUE(app.RunToFirstScreen());

    Handle<ScreenManager> screens = ScreenManager::Instance();
    Handle<PopupManager> popups = PopupManager::Instance();
    Handle<SoundManager> sound = SoundManager::Instance();
    ASSERT_NE(PopupManager::Show("PopupBackProbe", PopupManager::POPUP_FOLDER), nullptr);
    ServiceManager::Resolve<ILoadingService>()->ShowType1Loading();
    auto oldTemplates = ServiceManager::Resolve<ITemplateService>();
    auto oldLoading = ServiceManager::Resolve<ILoadingService>();
    ITweenService* oldTweens = &TweenService::Instance();
    EXPECT_TRUE(SwipeController::HasHandler());

    // Actions a worker posts around the reload all arrive, in order, on the main thread.
    std::vector<int> arrived;
    bool offMain = false;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            MainThreadRunner::RunMethod([&, i] {
                offMain |= !MainThreadQueue::IsMainThread();
                arrived.push_back(i);
            });
        }
    });
    SceneManager::LoadScene(App::MAIN_SCENE);
    app.RunFrames(1);
    worker.join();
    ASSERT_TRUE(app.RunUntil(
        [&] { return !screens && ScreenManager::Instance() && ScreenManager::Instance()->CurrentScreen(); }, 30));

    EXPECT_TRUE(app.IsActive(SPLASH));
    ASSERT_EQ(arrived.size(), 50u);
    EXPECT_TRUE(std::is_sorted(arrived.begin(), arrived.end()));
    EXPECT_FALSE(offMain);
    EXPECT_FALSE(popups);
    ASSERT_NE(PopupManager::Instance(), nullptr);
    EXPECT_TRUE(PopupManager::Instance()->Actives().empty());
    EXPECT_EQ(PopupManager::Instance()->popupParent, SceneManager::Find("PopupCanvas")->Transform());
    EXPECT_NE(ServiceManager::Resolve<ITemplateService>(), oldTemplates);
    EXPECT_NE(ServiceManager::Resolve<ILoadingService>(), oldLoading);
    EXPECT_NE(&TweenService::Instance(), oldTweens);
    EXPECT_FALSE(SwipeController::HasHandler());
    EXPECT_TRUE(sound) << "the sound manager survives the reload";
    EXPECT_EQ(SoundManager::Instance(), sound.Get());

    // The new scene's overlay is made afresh under the new loading layer.
    ServiceManager::Resolve<ILoadingService>()->ShowType1Loading();
    app.RunFrames(1);
    EXPECT_TRUE(app.IsActive("LoadingCanvas/LoadingType1View"));
}

// The screen template with its first font size made a number no text size can be.
std::string BrokenScreen(const std::string& name)
{
    std::ifstream in(std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR) / "assets/Prefabs/Screen" / (name + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return std::regex_replace(
        text, std::regex(R"("fontSize": "@\w+")"), R"("fontSize": 1e300)", std::regex_constants::format_first_only);
}

// A screen that cannot be shown at start is a failed start, not a blank window: one
// line naming the file and the field, and exit 1. The splash's is tried through the
// program itself, the home screen's (after the splash has gone) here.
TEST(StartUp, AScreenTemplateThatFailsAtStartEndsTheStartWithOneLine)
{
    PackagedOverlay overlay;
    overlay.Write("Prefabs/Screen/ScreenHomeView", BrokenScreen("ScreenHomeView"));
    testing::internal::CaptureStderr();
    {
        LogCapture quiet;
        HeadlessApp app;
        EXPECT_TRUE(app.RunUntil([] { return FrameLoop::IsQuitRequested(); }, 60 * 20));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FrameLoop::ExitCode(), 1);
    EXPECT_EQ(err,
        "brimvale: cannot start: assets/Prefabs/Screen/ScreenHomeView.json: ScreenHomeView/SafeArea/Wordmark: "
        "Text.fontSize: expected a whole number, got 1e+300\n");
}

TEST(StartUp, TheProgramExitsWithOneLineWhenTheSplashCannotBeShown)
{
    PackagedOverlay overlay;
    overlay.Write("Prefabs/Screen/ScreenSplashView", BrokenScreen("ScreenSplashView"));
    TempDir dir;
    const std::string command = "BRIMVALE_ASSETS_DIR=" + overlay.Path().string() + " " + BRIMVALE_PROGRAM +
        " --headless --run-for 5 --data-dir " + (dir.Path() / "data").string() + " 2>" + (dir.Path() / "err").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(dir.Path() / "err");
    std::vector<std::string> failures;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("brimvale:")) {
            failures.push_back(line);
        }
    }
    EXPECT_EQ(failures,
        (std::vector<std::string>{"brimvale: cannot start: assets/Prefabs/Screen/ScreenSplashView.json: "
                                  "ScreenSplashView/Wordmark: Text.fontSize: expected a whole number, "
                                  "got 1e+300"}));
}

// Files of the data folder that something else left as pipes, or far too large: the
// start reads each at once, takes it as damaged or absent, and goes on to its first
// screen (a pipe nobody writes to used to hold the start for ever).
TEST(StartUp, DataFilesThatArePipesOrTooLargeNeverHoldTheStart)
{
    const std::string allowed = R"({"permission": "Allowed"})";
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"prefs.json", "The preferences file"},
        {"notifications/schedule.json", "The notification schedule"},
        {"ads/consent.json", "The stored consent"},
        {"messaging/token", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const auto file = dir.Path() / c.file;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::create_directories(dir.Path() / "notifications");
        if (std::string(c.file) != "notifications/schedule.json") {
            std::ofstream(dir.Path() / "notifications" / "schedule.json") << allowed;
        }
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        LogCapture log;
        HeadlessApp app(HeadlessApp::Folder{dir.Path()});
        ASSERT_TRUE(app.RunToFirstScreen());
        app.RunFor(0.6); // the push start waits half a second
        PushMessagingKit::WaitForScan();
        if (*c.says) {
            EXPECT_EQ(log.Count(c.says), 1);
        }
    }

    // A consent record far larger than any the kit writes is not read, and is asked for again.
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "ads");
    std::ofstream(dir.Path() / "ads" / "consent.json")
        << R"({"status": "Obtained", "pad": ")" << std::string(JsonText::MAX_FILE_BYTES, ' ') << "\"}";
    LogCapture log;
    HeadlessApp app(HeadlessApp::Folder{dir.Path()});
    ASSERT_TRUE(app.RunToFirstScreen());
    app.RunFor(0.6);
    EXPECT_EQ(log.Count("The stored consent"), 1);
    EXPECT_EQ(log.Count("larger than 16777216 bytes"), 1);
}

} // namespace
