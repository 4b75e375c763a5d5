/*
 * Checks how switching reminders on or off turns a stored time and a notification permission into
 * scheduled notifications, a stored status and an attached push service. Each test boots the whole
 * program headless, calls RemindStarter or opens the time picker, runs frames so that pending
 * answers arrive, and then reads the results back through the kits and tables. The environment
 * must be set before Boot, and one program must be gone before the next is made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "data/TableKeyValue.h"
#include "data/TableSetting.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/core/WallClock.h"
#include "platform/device/NotificationsKit.h"
#include "platform/prefs/DevicePrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "reminders/FirebaseMessagingManager.h"
#include "reminders/PopupTimerSimple.h"
#include "reminders/RemindStarter.h"
#include "reminders/TimeContent.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LocalTime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackagedOverlay.h"

namespace {

// The program, booted headless, with the permission answered by configuration.
class RemindStarterTest : public testing::Test {
protected:
    // The fixed zone makes local fire times come out alike on every machine. The preset answer
    // stands in for a player tapping the dialog, so a request settles without input.
    void SetUp() override
    {
        ::setenv("TZ", "Asia/Tokyo", 1);
        ::tzset();
        ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "allow", 1);
    }
    // The program goes first, while its clock and environment are still in place. Clearing the
    // clock override and the answer keeps them from leaking into the next test.
    void TearDown() override
    {
        app.reset();
        WallClock::Set(std::nullopt);
        ::unsetenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER");
    }
    void Boot()
    {
        app = std::make_unique<HeadlessApp>();
        ASSERT_TRUE(
            app->RunUntil([] { return ScreenManager::Instance() && ScreenManager::Instance()->CurrentScreen(); }, 120));
    }
    // Turns each scheduled notification into its id and local fire time, such as "1
    // 2026-03-02T07:00:00", so that one comparison covers ids, order and times.
    static std::vector<std::string> Fires()
    {
        std::vector<std::string> out;
        for (const auto& n : NotificationsKit::Scheduled()) {
            out.push_back(std::to_string(n.id) + " " + NotificationsKit::LocalText(n.notification.fireTime));
        }
        return out;
    }
    static std::string Status() { return TableKeyValue::Read(KeyName::RemindNotificationStatus, "").Value; }

    std::unique_ptr<HeadlessApp> app;
};

} // namespace

TEST_F(RemindStarterTest, TheDailyReminderIsTodayUnlessItsTimeHasPassed)
{
    Boot();
    struct Case {
        int hour, minute;
        WallClock::TimePoint now;
        std::vector<std::string> fires;
    };
    // Only id 1 depends on whether the time has passed. At 23:59:30 a reminder for 23:59 is late,
    // so it moves to 3 March, while ids 2 and 5 still fall two and five days after today, on 4 and
    // 7 March. The last case carries the same counting over a year's end.
    const Case cases[] = {
        {7, 0, Local(2026, 3, 2, 6, 0), {"1 2026-03-02T07:00:00", "2 2026-03-04T07:00:00", "5 2026-03-07T07:00:00"}},
        {23, 59, Local(2026, 3, 2, 23, 59, 30),
            {"1 2026-03-03T23:59:00", "2 2026-03-04T23:59:00", "5 2026-03-07T23:59:00"}},
        {0, 0, Local(2026, 12, 31, 12, 0), {"1 2027-01-01T00:00:00", "2 2027-01-02T00:00:00", "5 2027-01-05T00:00:00"}},
    };
    for (const auto& c : cases) {
        WallClock::Set(c.now);
        TableSetting::Update(TableSetting::REMIND_HOUR, std::to_string(c.hour));
        TableSetting::Update(TableSetting::REMIND_MINUTE, std::to_string(c.minute));
        RemindStarter().SetRemindNotification(true);
        // The first round still has to request the permission, and its answer arrives only as
        // frames run.
        app->RunFor(0.2);
        EXPECT_EQ(Fires(), c.fires) << c.hour << ":" << c.minute;
    }
}

TEST_F(RemindStarterTest, AGrantedPermissionMakesNoRequestAnswersAtOnceAndStillHasAChannel)
{
    // Granted in an earlier run that never registered the channel.
    Boot();
    // The kit is stopped while its file is replaced, so that Start takes up a state with the
    // permission granted but no channel.
    NotificationsKit::Stop();
    std::filesystem::create_directories(NotificationsKit::SchedulePath().parent_path());
    std::ofstream(NotificationsKit::SchedulePath())
        << R"({"permission": "Allowed", "channels": [], "notifications": []})";
    NotificationsKit::Start(NotificationsKit::OpenPresenter(true));
    AnalyticsRecorder analytics;

    std::optional<bool> answer;
    RemindStarter().SetRemindNotification(true, [&](bool granted) { answer = granted; });
    // No frame runs between the call and this check, so a late answer would leave the optional
    // empty and fail.
    EXPECT_EQ(answer, true) << "not answered within the call";
    EXPECT_EQ(Fires().size(), 3u);
    EXPECT_TRUE(NotificationsKit::HasChannel("default"));
    EXPECT_EQ(Status(), "Enabled");
    EXPECT_TRUE(analytics.Names().empty()) << "notif_accept without a request";
}

TEST_F(RemindStarterTest, AGrantRegistersTheChannelAndMarksIt)
{
    Boot();
    std::optional<bool> answer;
    RemindStarter().SetRemindNotification(true, [&](bool granted) { answer = granted; });
    // Tests for an empty optional, meaning no answer yet, rather than for an answer of false.
    EXPECT_FALSE(answer);
    app->RunFor(0.2);
    EXPECT_EQ(answer, true);
    EXPECT_TRUE(NotificationsKit::HasChannel("default"));
    EXPECT_EQ(DevicePrefs::GetInt("default_created"), 1);
}

TEST_F(RemindStarterTest, AFailedRequestStoresDisabledSchedulesNothingAndDoesNotAnswer)
{
    ::unsetenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER");
    PackagedOverlay overlay;
    // The replacement template has none of the dialog's parts, so the request itself fails instead
    // of being refused. It is written before Boot, so the program starts with it.
    overlay.Write("Prefabs/System/NotificationPermissionDialog", R"({"name": "NotADialog"})");
    Boot();
    LogCapture log;
    bool answered = false;
    RemindStarter().SetRemindNotification(true, [&](bool) { answered = true; });
    app->RunFor(0.5);
    EXPECT_FALSE(answered);
    EXPECT_EQ(Status(), "Disabled");
    EXPECT_TRUE(Fires().empty());
    EXPECT_EQ(log.Count("The notification permission request failed"), 1);
}

TEST_F(RemindStarterTest, SwitchingOffWithNothingScheduledOrAttachedIsQuiet)
{
    Boot();
    LogCapture log;
    bool answered = false;
    RemindStarter().SetRemindNotification(false, [&](bool) { answered = true; });
    // The callback belongs to switching on. Switching off finishes without calling it.
    EXPECT_FALSE(answered);
    EXPECT_EQ(Status(), "Disabled");
    EXPECT_FALSE(FirebaseMessagingManager::Instance()->init);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RemindStarterTest, PushMessagingIsAttachedAtStartOnlyWithThePermission)
{
    // The permission is what counts, not the stored status.
    Boot();
    TableKeyValue::Update(KeyName::RemindNotificationStatus, "Enabled");
    // A full second is twice the half-second wait before attaching, so a stored "Enabled" without
    // the permission had its chance to take effect.
    app->RunFor(1);
    EXPECT_FALSE(FirebaseMessagingManager::Instance()->init);
    // Assigning a new program would construct it before destroying the old one, so the old one is
    // ended explicitly to keep two from living at once.
    app.reset();

    Boot();
    NotificationsKit::Stop();
    std::filesystem::create_directories(NotificationsKit::SchedulePath().parent_path());
    std::ofstream(NotificationsKit::SchedulePath()) << R"({"permission": "Allowed"})";
    NotificationsKit::Start(NotificationsKit::OpenPresenter(true));
    // Loading the scene again starts the wait afresh with the permission in place. The checks at
    // 0.4 and 0.7 seconds then lie on either side of the half second.
    SceneManager::LoadScene("MainScene");
    app->RunFor(0.4);
    EXPECT_FALSE(FirebaseMessagingManager::Instance()->init) << "before half a second";
    app->RunFor(0.3);
    EXPECT_TRUE(FirebaseMessagingManager::Instance()->init);
}

TEST_F(RemindStarterTest, CentringRecoloursOnlyTheItemAndItsNeighboursWrappingAtTheEnds)
{
    Boot();
    auto* picker = PopupManager::Show<PopupTimerSimple>(PopupTimerSimple::TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
    ASSERT_TRUE(picker);
    // A colour of the test's own shows which items were touched: whatever still has it afterwards
    // was left alone.
    const Color marked{0.5f, 0.25f, 0.125f, 1};
    for (auto& item : picker->hourTimeContents) {
        item->timeText->SetColor(marked);
    }
    // Hour 0 has 23 and 1 as neighbours, and minute 59 has 58 and 0, so both wheels are tested
    // across their ends. Hour 5 is no neighbour and must keep the marked colour.
    picker->Show(0, 59);
    app->RunFor(0.5);
    auto colour = [&](int i) { return picker->hourTimeContents[i]->timeText->GetColor(); };
    EXPECT_EQ(colour(0), picker->selectedColor);
    EXPECT_EQ(colour(23), picker->defaultColor);
    EXPECT_EQ(colour(1), picker->defaultColor);
    EXPECT_EQ(colour(5), marked);
    EXPECT_EQ(picker->Hour(), 0);
    EXPECT_EQ(picker->Minute(), 59);
    EXPECT_EQ(picker->minuteTimeContents[0]->timeText->GetColor(), picker->defaultColor);
    EXPECT_EQ(picker->hourTimeContents[12]->timeText->GetText(), "12");
}

TEST_F(RemindStarterTest, OkOnAPickerWithoutAnOwnerOnlyClosesIt)
{
    Boot();
    TableSetting::Update(TableSetting::REMIND_HOUR, "7");
    auto* picker = PopupManager::Show<PopupTimerSimple>(PopupTimerSimple::TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
    ASSERT_TRUE(picker);
    // The wheels stand at a time other than the stored hour, so an OK that wrote its choice would
    // change the 7 checked below.
    picker->Show(21, 30);
    app->RunFor(0.5);
    ASSERT_TRUE(app->Tap("PopupCanvas/PopupTimerSimple/Panel/OkButton"));
    app->RunFrames(1);
    EXPECT_FALSE(app->Find("PopupCanvas/PopupTimerSimple"));
    EXPECT_EQ(TableSetting::Read(TableSetting::REMIND_HOUR, "").Value, "7");
    EXPECT_TRUE(Fires().empty());
}
