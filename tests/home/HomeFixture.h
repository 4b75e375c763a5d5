/*
 * Boots the whole program for the home tests and collects what it sends out, so that a test can
 * tap and then compare. The path constants name the objects to tap or inspect, and Answered builds
 * a seed that skips the first-run questions. SetUp fixes the language and starts listening to the
 * device log before Boot creates the app; TearDown undoes this in an order that lets the app go
 * first. The query helpers filter the recorded device lines and analytics events, keeping their
 * order.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/TableKeyValue.h"
#include "data/TableSetting.h"
#include "frame/ScreenManager.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/core/AppConfig.h"
#include "platform/device/DeviceLog.h"
#include "platform/scene/GameObject.h"
#include "tests/support/HeadlessApp.h"

namespace home {

// The paths are built from one another, so their order matters: HOME must be initialised before
// AREA is joined to it, and AREA before the buttons.
inline const std::string SPLASH = "ScreenCanvas/ScreenSplashView";
inline const std::string HOME = "ScreenCanvas/ScreenHomeView";
inline const std::string AREA = HOME + "/SafeArea";
inline const std::string PLAY = AREA + "/PlayButton";
inline const std::string MINUS = AREA + "/Level/Minus";
inline const std::string PLUS = AREA + "/Level/Plus";
inline const std::string LEVEL = AREA + "/Level/Value";
inline const std::string GUIDE = AREA + "/TutorialGuide";
inline const std::string GOAL = AREA + "/DailyGoal";
inline const std::string SETTINGS = AREA + "/SettingButton";
inline const std::string PROFILE = AREA + "/ProfileButton";
inline const std::string LEADERBOARD = AREA + "/LeaderboardButton";
inline const std::string HELP = AREA + "/Foot/HelpButton";
inline const std::string CONTACT = AREA + "/Foot/ContactButton";
inline const std::string REVIEW = AREA + "/Foot/ReviewButton";
inline const std::string QUESTION = "PopupCanvas/ConfirmViewYesNo";
inline const std::string YES = QUESTION + "/OkButton";
inline const std::string NO = QUESTION + "/NoButton";
inline const std::string RULES = "PopupCanvas/PopUpHelpView";
inline const std::string RULES_BACK = RULES + "/SafeArea/BackButton";
inline const std::string RULES_VIDEO = RULES + "/SafeArea/VideoButton";
inline const std::string UPDATE = "PopupCanvas/ConfirmViewOk";
inline const std::string VIDEO_CLOSE = "DeviceCanvas/WebView/NavigationBar/CloseButton";

// The store of a player who has answered the first-run questions, with more rows.
inline std::string Answered(const std::string& moreSettings = "", const std::string& moreTables = "")
{
    // The arguments are pieces of JSON that get their leading comma here, so they are passed
    // without one. moreSettings holds further rows of SettingTable, and moreTables further tables
    // as "Name": [...]. A row for nlevel, for instance, ends up right after the show_help row in
    // the same array.
    return R"({"store": {"SettingTable": [{"Name": "show_help", "Value": "True"})" +
        (moreSettings.empty() ? "" : ", " + moreSettings) + "]" + (moreTables.empty() ? "" : ", " + moreTables) + "}}";
}

// The whole program on a fresh data folder, with the analytics and the device kits'
// calls recorded and the configuration set through environment variables.
class HomeFixture : public testing::Test {
protected:
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are removed for the English locale
    // to count whatever the machine uses.
    void SetUp() override
    {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "en_US.UTF-8", 1);
        // Listening begins before any app exists, so calls made during startup are recorded as
        // well. The callback holds this fixture, so it must be removed before the fixture goes.
        _sink = DeviceLog::AddSink([this](const nlohmann::json& line) { device.push_back(line); });
    }
    void TearDown() override
    {
        // The app goes first, while the sink and the variables it ran with are still in place. The
        // configuration is reloaded last, once the variables are unset, so that the next test does
        // not inherit them.
        app.reset();
        DeviceLog::RemoveSink(_sink);
        for (const auto& name : _variables) {
            ::unsetenv(name.c_str());
        }
        AppConfig::Reload();
    }

    void Set(const std::string& key, const std::string& value)
    {
        const std::string name = AppConfig::EnvironmentName(key);
        ::setenv(name.c_str(), value.c_str(), 1);
        // Remembered so that TearDown can unset it. A key set twice is listed twice, which does no
        // harm, as unsetting a missing variable does nothing.
        _variables.push_back(name);
        AppConfig::Reload();
    }

    void Boot(const std::string& seed = "")
    {
        app = seed.empty() ? std::make_unique<HeadlessApp>() : std::make_unique<HeadlessApp>(seed, AppOptions{});
        // gtest's ASSERT macros return from the function they stand in, so these helpers are void,
        // and a failure here ends Boot but not its caller.
        ASSERT_TRUE(app->RunToFirstScreen());
    }
    void BootToHome(const std::string& seed = Answered())
    {
        Boot(seed);
        ASSERT_TRUE(RunToHome());
        // RunToHome returns as soon as home is the current screen; the extra time lets it settle
        // before a test taps.
        app->RunFor(0.2);
    }

    // Gives an empty name while there is no screen manager or no screen, so RunToHome can poll it
    // from the first frame on.
    static std::string Screen()
    {
        auto* screens = ScreenManager::Instance();
        auto* screen = screens ? screens->CurrentScreen() : nullptr;
        return screen ? screen->Name() : "";
    }
    bool RunToHome(double seconds = 2)
    {
        // Seconds become frames at 60 a second, with one to spare: the default of 2 allows 121
        // frames.
        return app->RunUntil([] { return Screen() == "ScreenHomeView"; }, static_cast<int>(seconds * 60) + 1);
    }

    // The addresses handed to the system, in order.
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> out;
        for (const auto& line : device) {
            if (line.value("kit", "") == "url") {
                out.push_back(line.value("url", ""));
            }
        }
        return out;
    }
    std::vector<std::string> WebPages() const
    {
        std::vector<std::string> out;
        for (const auto& line : device) {
            // The web view logs under one kit, so the call is checked too and just the openings
            // are listed.
            if (line.value("kit", "") == "web_view" && line.value("call", "") == "open") {
                out.push_back(line.value("url", ""));
            }
        }
        return out;
    }
    // The events of `names` that were sent, in order.
    std::vector<std::string> Sent(const std::vector<std::string>& names) const
    {
        // Repeated events are kept, so an event sent twice makes a comparison with an expected
        // list fail.
        std::vector<std::string> out;
        for (const auto& name : analytics.Names()) {
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                out.push_back(name);
            }
        }
        return out;
    }
    int CountSent(const std::string& name) const
    {
        const auto names = analytics.Names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    static std::string Setting(const std::string& name) { return TableSetting::Read(name, "").Value; }
    static std::string Key(KeyName key) { return TableKeyValue::Read(key, "").Value; }

    // As a member, the recorder exists before SetUp and Boot run, and so before the app sends its
    // first event.
    AnalyticsRecorder analytics;
    std::vector<nlohmann::json> device;
    std::unique_ptr<HeadlessApp> app;

private:
    int _sink = 0;
    std::vector<std::string> _variables;
};

} // namespace home
