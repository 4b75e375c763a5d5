/*
 * Starts the whole program headless, opens the one-page settings popup and works its rows through
 * taps, drags and direct slider calls. What the view shows is then checked against the stored
 * tables, the scheduled notifications, the recorded analytics events and the device log. A test
 * first sets the environment it needs, then calls Boot and then Open, since the seed and the
 * variables must be in place before the program starts. Some writes pass through a job queue,
 * which is drained before the stored value is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "data/KeyName.h"
#include "data/SettingJobQueue.h"
#include "data/TableKeyValue.h"
#include "data/TableSetting.h"
#include "data/ValueText.h"
#include "frame/PopupManager.h"
#include "localisation/LocalizeManager.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/core/AppConfig.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/NotificationsKit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Slider.h"
#include "reminders/PopupTimerSimple.h"
#include "settings/GroupSupport.h"
#include "settings/SettingRemindView.h"
#include "settings/SettingView.h"
#include "tests/home/SettledHome.h"
#include "tests/support/HeadlessApp.h"

namespace {

// The longer paths are built from the shorter ones above them, so the order of these constants
// matters.
const std::string VIEW = "PopupCanvas/PopupSettingOnePageView";
const std::string PANEL = VIEW + "/Panel/";
const std::string REMINDER = PANEL + "Reminder/";
const std::string FORM = "AdsKitCanvas/ConsentForm";

class OnePageSettings : public testing::Test {
protected:
    void TearDown() override
    {
        // The program ends before the variables are cleared, so it keeps one environment for its
        // whole run. Clearing them keeps an answer set by one test out of the next.
        app.reset();
        for (const char* name : {"BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "BRIMVALE_ADS_CONSENT_REQUIRED",
                 "BRIMVALE_ADS_CONSENT_LATENCY_SECONDS"}) {
            ::unsetenv(name);
        }
    }

    void Boot(const std::string& seed = "{}") { app = settled::BootToHome(seed); }

    // No button opens the view: a template that carries it opens it this way.
    void Open()
    {
        ASSERT_TRUE(PopupManager::Instance()->ShowPopup(SettingView::TEMPLATE_NAME, PopupManager::POPUP_FOLDER));
        app->RunFrames(2);
    }

    static std::string Setting(const std::string& name) { return TableSetting::Read(name, "<none>").Value; }
    static std::string Status() { return TableKeyValue::Read(KeyName::RemindNotificationStatus, "").Value; }
    // Which segment the switch shows as chosen: the chosen one hides under the selector.
    std::string Chosen(const std::string& group) const
    {
        // One list serves both the On/Off switches and the language group: a name the group lacks
        // is not found and is passed over. ActiveSelf reads the segment's own flag, so a hidden
        // parent does not make its segments look chosen. With no segment hidden the result is
        // empty.
        for (const char* segment : {"On", "Off", "English", "Japanese", "Chinese"}) {
            GameObject* o = app->Find(group + "/" + segment);
            if (o && !o->ActiveSelf()) {
                return segment;
            }
        }
        return "";
    }
    std::size_t Count(const std::string& event) const
    {
        const auto names = analytics.Names();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), event));
    }

    // Declared before the app, so the recorder already exists when Boot starts the program and
    // outlives it at the end.
    AnalyticsRecorder analytics;
    std::unique_ptr<HeadlessApp> app;
};

// Reminders start enabled at 7:05. The hour and minute are stored as unpadded text, which the view
// pads to "07 : 05 AM".
const char* REMINDERS_ON = R"({"store": {
  "SettingTable": [{"Name": "remind_hour", "Value": "7"}, {"Name": "remind_minute", "Value": "5"}],
  "KeyValueTable": [{"Key": "remind_notification_status", "Value": "Enabled"}]}})";

TEST_F(OnePageSettings, TheReminderRowSwitchesRemindersOffAndOnAndShowsThePickedTime)
{
    ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "allow", 1);
    Boot(REMINDERS_ON);
    Open();
    EXPECT_EQ(app->TextOf(REMINDER + "TimeGroup/Time"), "07 : 05 AM");
    EXPECT_EQ(Chosen(REMINDER + "Switch"), "On");
    EXPECT_TRUE(app->IsActive(REMINDER + "TimeGroup"));

    ASSERT_TRUE(app->Tap(REMINDER + "Switch/Off"));
    app->RunFor(0.3);
    EXPECT_EQ(Status(), "Disabled");
    // Switching off must also withdraw what was scheduled, not just store the status.
    EXPECT_TRUE(NotificationsKit::Scheduled().empty());
    EXPECT_FALSE(app->IsActive(REMINDER + "TimeGroup"));

    ASSERT_TRUE(app->Tap(REMINDER + "Switch/On"));
    app->RunFor(0.3);
    EXPECT_EQ(Status(), "Enabled");
    EXPECT_EQ(NotificationsKit::Scheduled().size(), 3u);
    EXPECT_TRUE(app->IsActive(REMINDER + "TimeGroup"));
    // The picked time survives the off and on: the row shows 7:05 again, not a default.
    EXPECT_EQ(app->TextOf(REMINDER + "TimeGroup/Time"), "07 : 05 AM");

    // A time chosen in the picker is stored, shown and scheduled.
    ASSERT_TRUE(app->Tap(REMINDER + "TimeGroup/EditButton"));
    app->RunFor(0.5);
    auto* picker = app->Find("PopupCanvas/PopupTimerSimple")->GetComponent<PopupTimerSimple>();
    // The picker opens on the stored time. These checks come before the new choice, which would
    // hide a wrong starting value.
    ASSERT_EQ(picker->Hour(), 7);
    ASSERT_EQ(picker->Minute(), 5);
    // The choice is handed straight to the picker's handler, without moving its controls. 23:59 is
    // stored as two settings, "23" and "59", and shown as 11 : 59 PM because 23 - 12 = 11.
    picker->OnSelectedTime(23, 59);
    EXPECT_EQ(Setting(TableSetting::REMIND_HOUR), "23");
    EXPECT_EQ(Setting(TableSetting::REMIND_MINUTE), "59");
    EXPECT_EQ(app->TextOf(REMINDER + "TimeGroup/Time"), "11 : 59 PM");
    // Still three, not six: the notifications for the new time replace those for the old one.
    EXPECT_EQ(NotificationsKit::Scheduled().size(), 3u);
}

// The stored status and the switch disagree for a while here. The refusal stores "Disabled" at
// once, yet the switch stays on the tapped "On" until a pause and resume make the view show the
// real state.
TEST_F(OnePageSettings, ARefusedPermissionShowsOffFromTheNextReturnToTheForeground)
{
    ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "deny", 1);
    Boot();
    Open();
    EXPECT_EQ(Chosen(REMINDER + "Switch"), "Off");
    ASSERT_TRUE(app->Tap(REMINDER + "Switch/On"));
    app->RunFor(0.5);
    EXPECT_EQ(Status(), "Disabled");
    EXPECT_EQ(Chosen(REMINDER + "Switch"), "On") << "until the app comes back";
    app->Pause();
    app->Resume();
    app->RunFrames(2);
    EXPECT_EQ(Chosen(REMINDER + "Switch"), "Off");
}

TEST(ReminderTimeText, TwelveHourForm)
{
    struct Case {
        int hour, minute;
        const char* text;
    };
    // Hour 0 is written as 12 AM and hour 12 as 12 PM, while 23 becomes 11 PM. An hour outside 0
    // to 23, such as 24 or -1, gives dashes with no AM or PM, and the minute is still written with
    // two digits.
    for (const Case c : {Case{7, 5, "07 : 05 AM"}, Case{0, 0, "12 : 00 AM"}, Case{12, 30, "12 : 30 PM"},
             Case{23, 59, "11 : 59 PM"}, Case{24, 0, "-- : 00"}, Case{-1, 5, "-- : 05"}}) {
        EXPECT_EQ(SettingRemindView::TimeText(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
    }
}

TEST_F(OnePageSettings, OpeningStoresNothingAndTheSlidersStoreTheLastValueInOrder)
{
    Boot();
    // Taken before the view opens, so that a write caused merely by filling the sliders would show
    // as a change.
    const std::string interval = Setting(TableSetting::INTERVAL);
    const std::string duration = Setting(TableSetting::DURATION);
    const auto eventsBefore = analytics.Names().size();
    Open();
    // A write queued by opening could still be under way, so the queue is drained before the
    // comparison.
    SettingJobQueue::WaitIdle();
    EXPECT_EQ(Setting(TableSetting::INTERVAL), interval);
    EXPECT_EQ(Setting(TableSetting::DURATION), duration);
    EXPECT_EQ(analytics.Names().size(), eventsBefore);

    auto* slider = app->Find(PANEL + "IntervalSlider")->GetComponent<Slider>();
    // The interval slider counts in tenths: 25 is shown and stored as 2.5. The three values follow
    // each other with no frame between, so the queue must keep their order for the last one to
    // win.
    for (float v : {21.0f, 22.0f, 25.0f}) {
        slider->SetValue(v);
    }
    EXPECT_EQ(app->TextOf(PANEL + "IntervalHeader/Value"), "2.5");
    auto* durationSlider = app->Find(PANEL + "DurationSlider")->GetComponent<Slider>();
    // This slider is not scaled: 33 is shown and stored as 33.
    for (float v : {31.0f, 32.0f, 33.0f}) {
        durationSlider->SetValue(v);
    }
    EXPECT_EQ(app->TextOf(PANEL + "DurationHeader/Value"), "33");
    SettingJobQueue::WaitIdle();
    EXPECT_EQ(Setting(TableSetting::INTERVAL), "2.5");
    EXPECT_EQ(Setting(TableSetting::DURATION), "33");
    // Analytics is not thinned out as the final stored value might suggest: three changes give
    // three events for each slider.
    EXPECT_EQ(Count("settings_adjustSpeed"), 3u);
    EXPECT_EQ(Count("settings_adjustDuration"), 3u);

    // A drag through the real input path lands on a whole tenth.
    ASSERT_TRUE(app->Drag(PANEL + "IntervalSlider/Handle Slide Area/Handle", 200, 0));
    SettingJobQueue::WaitIdle();
    // Where the drag ends depends on the slider's size on screen, so the expected text is worked
    // out from the slider's own value. A value of 27 would have to be stored as 2.7.
    EXPECT_EQ(Setting(TableSetting::INTERVAL), ValueText::FromFloat(slider->Value() / 10));
}

TEST_F(OnePageSettings, AStoredVolumeOpensAsItsWholePercent)
{
    Boot(R"({"store": {"SettingTable": [{"Name": "sfx_volume", "Value": "0.3"}]}})");
    Open();
    EXPECT_EQ(app->TextOf(PANEL + "Volume/Value"), "30");
    // The figures of the view share one right edge.
    auto right = [&](const std::string& path) { return app->Find(PANEL + path)->Transform()->ScreenCorners()[2].x; };
    EXPECT_NEAR(right("Volume/Value"), right("IntervalHeader/Value"), 0.5f);
    EXPECT_NEAR(right("DurationHeader/Value"), right("IntervalHeader/Value"), 0.5f);
}

TEST_F(OnePageSettings, TheOlderSwitchesAndTheVolumeStoreTheirSettings)
{
    // The seed sets both switches opposite to what the taps below choose, so the later checks
    // cannot pass on untouched values.
    Boot(R"({"store": {"SettingTable": [{"Name": "enable_sfx", "Value": "False"},
        {"Name": "enable_correction", "Value": "True"}, {"Name": "sfx_volume", "Value": "1"}]}})");
    Open();
    EXPECT_EQ(Chosen(PANEL + "Sfx/Switch"), "Off");
    EXPECT_EQ(Chosen(PANEL + "Correction/Switch"), "On");
    EXPECT_EQ(app->TextOf(PANEL + "Volume/Value"), "100");

    ASSERT_TRUE(app->Tap(PANEL + "Sfx/Switch/On"));
    EXPECT_EQ(Setting(TableSetting::ENABLE_SFX), "True");
    ASSERT_TRUE(app->Tap(PANEL + "Correction/Switch/Off"));
    EXPECT_EQ(Setting(TableSetting::ENABLE_CORRECTION), "False");
    // A tap on the choice already made reports nothing, so stores nothing.
    TableSetting::Update(TableSetting::ENABLE_CORRECTION, "True");
    ASSERT_TRUE(app->Tap(PANEL + "Correction/Switch/Selector"));
    EXPECT_EQ(Setting(TableSetting::ENABLE_CORRECTION), "True");

    app->Find(PANEL + "Volume/Slider")->GetComponent<Slider>()->SetValue(55);
    EXPECT_EQ(app->TextOf(PANEL + "Volume/Value"), "55");
    // The slider works in percent and the store in fractions, so 55 becomes 0.55. It is read back
    // without draining the job queue, so the value must be readable as soon as SetValue returns.
    EXPECT_EQ(Setting(TableSetting::SFX_VOLUME), "0.55");
}

// Two settings are involved: the interface language in the prefs and the "language" entry in the
// setting table. The seed makes them differ, so the mark shows which one the group follows. A
// choice then changes both, and the open view takes its new texts without being reopened.
TEST_F(OnePageSettings, TheLanguageGroupMarksTheInterfaceLanguageAndAChoiceRelabels)
{
    // A fresh install in Chinese keeps the English voice; the mark is on Chinese.
    // An empty stored nickname reads as the anonymous label of the language shown.
    Boot(R"({"prefs": {"LocalizeSetting": 3}, "store": {"SettingTable": [{"Name": "language", "Value": "En"}],
        "UserTable": [{"Id": 1, "DocumentId": "d", "Nickname": ""}]}})");
    Open();
    EXPECT_EQ(Chosen(PANEL + "Language"), "Chinese");
    EXPECT_EQ(app->TextOf(PANEL + "Nickname/Name"), "匿名玩家");

    ASSERT_TRUE(app->Tap(PANEL + "Language/Japanese"));
    app->RunFrames(2);
    EXPECT_EQ(Setting(TableSetting::LANGUAGE), "Jp");
    EXPECT_EQ(LocalizeManager::GetNowSetting(), EnumLanguageSetting::Japanese);
    EXPECT_EQ(Count("languageChange_Japanese"), 1u);
    EXPECT_EQ(app->TextOf(PANEL + "Title"), "設定");
    EXPECT_EQ(app->TextOf(PANEL + "Nickname/Name"), "匿名プレイヤー");
}

TEST_F(OnePageSettings, ThePrivacyOptionsRowReachesTheConsentForm)
{
    ::setenv("BRIMVALE_ADS_CONSENT_REQUIRED", "1", 1);
    ::setenv("BRIMVALE_ADS_CONSENT_LATENCY_SECONDS", "0", 1);
    Boot();
    // The start's own flow asks first.
    ASSERT_TRUE(app->RunUntil([&] { return app->IsActive(FORM); }, 300));
    ASSERT_TRUE(app->Tap(FORM + "/Card/ConsentButton"));
    app->RunFrames(3);
    ASSERT_FALSE(app->IsActive(FORM));
    Open();
    // The row is waited for rather than expected at once, since it may appear some frames after
    // the view opens.
    ASSERT_TRUE(app->RunUntil([&] { return app->IsActive(PANEL + "PrivacyRow"); }, 120));
    EXPECT_FALSE(app->IsActive(FORM)) << "consent is known: the view's own flow asks nothing";
    ASSERT_TRUE(app->Tap(PANEL + "PrivacyRow/PrivacyButton"));
    // The form can only be here because of the button: it was checked to be inactive just before
    // the tap.
    EXPECT_TRUE(app->RunUntil([&] { return app->IsActive(FORM); }, 120));
}

TEST_F(OnePageSettings, WithoutPrivacyOptionsTheRowHidesAndContactMailsSupport)
{
    std::vector<std::string> urls;
    // The sink is added before the start, so the list also catches an address opened by booting or
    // by opening the view. Log lines without a "call" entry read as empty and are passed over.
    const int sink = DeviceLog::AddSink([&](const nlohmann::json& line) {
        if (line.value("call", "") == "open_url") {
            urls.push_back(line.value("url", ""));
        }
    });
    Boot();
    Open();
    app->RunFor(0.5);
    EXPECT_FALSE(app->IsActive(PANEL + "PrivacyRow"));
    ASSERT_TRUE(app->Tap(PANEL + "Support/ContactButton"));
    DeviceLog::RemoveSink(sink);
    // Comparing the whole list demands exactly one opened address, the support mail, and not
    // merely that it is among them.
    EXPECT_EQ(urls, std::vector<std::string>{"mailto:" + AppConfig::GetString(GroupSupport::SUPPORT_MAIL)});
    ASSERT_TRUE(app->Tap(PANEL + "BackButton"));
    app->RunFrames(2);
    EXPECT_EQ(app->Find(VIEW), nullptr);
}

} // namespace

namespace {

// Three popups are stacked: a confirm view, the settings view and the picker on top. The confirm
// view at the bottom is there to show a back press that goes one popup too far.
TEST_F(OnePageSettings, BackClosesThePickerFirstThenTheViewOnceAndRunsItsCallback)
{
    Boot();
    ASSERT_TRUE(PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER));
    app->RunFrames(1);
    Open();
    int callbacks = 0;
    app->Find(VIEW)->GetComponent<SettingView>()->BackCallback = [&] { ++callbacks; };
    PopupManager::Show<PopupTimerSimple>(PopupTimerSimple::TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
    app->RunFrames(1);
    // The key reaches the topmost popup, so the picker goes while the settings view stays and its
    // callback has not run.
    app->Back();
    app->RunFrames(2);
    EXPECT_EQ(app->Find("PopupCanvas/PopupTimerSimple"), nullptr);
    EXPECT_TRUE(app->IsActive(VIEW));
    EXPECT_EQ(callbacks, 0);
    // The back button and the back key in one frame leave the view once.
    app->Find(VIEW)->GetComponent<SettingView>()->GoBack();
    app->Back();
    app->RunFrames(2);
    EXPECT_EQ(app->Find(VIEW), nullptr);
    EXPECT_EQ(callbacks, 1);
    EXPECT_NE(app->Find("PopupCanvas/ConfirmViewOk"), nullptr);
}

} // namespace
