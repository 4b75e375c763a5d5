#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/core/AppConfig.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/core/WallClock.h"
#include "platform/device/NotificationsKit.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono;

WallClock::TimePoint Local(int year, int month, int day, int hour, int minute)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&tm));
}

// Stands for the desktop's service: records what it was asked to show and close.
struct FakePresenter : INotificationPresenter {
    struct Shown {
        std::uint32_t replaces;
        std::string title;
    };
    std::vector<Shown>* shown;
    std::vector<std::uint32_t>* closed;
    std::uint32_t next = 100;
    FakePresenter(std::vector<Shown>* s, std::vector<std::uint32_t>* c) : shown(s), closed(c) {}
    std::optional<std::uint32_t> Show(
        std::uint32_t replaces, const std::string& title, const std::string&, const std::string&) override
    {
        shown->push_back({replaces, title});
        return replaces ? replaces : next++;
    }
    void Close(std::uint32_t id) override { closed->push_back(id); }
    std::string Kind() const override { return "fake"; }
};

class NotificationsKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "allow", 1);
        Paths::SetPersistentDataPath(dir.Path());
        AppConfig::Reload();
        FrameLoop::UseVirtualClock();
        WallClock::Set(Local(2026, 3, 27, 6, 0));
    }
    void TearDown() override
    {
        NotificationsKit::Stop();
        WallClock::Set(std::nullopt);
    }
    void StartKit() { NotificationsKit::Start(std::make_unique<FakePresenter>(&shown, &closed)); }
    void Allow()
    {
        auto request = NotificationsKit::RequestPermission();
        FrameLoop::RunUntil([&] { return !request->IsPending(); }, 10);
        ASSERT_EQ(request->Status(), NotificationPermission::Allowed);
        NotificationsKit::RegisterChannel({"default", "Default Channel", "Default Notifications", 3});
    }
    static LocalNotification At(WallClock::TimePoint when, const std::string& title, bool daily = false)
    {
        LocalNotification n;
        n.title = title;
        n.text = "body";
        n.fireTime = when;
        if (daily) {
            n.repeatInterval = hours(24);
        }
        return n;
    }

    TempDir dir;
    std::vector<FakePresenter::Shown> shown;
    std::vector<std::uint32_t> closed;
};

} // namespace

TEST_F(NotificationsKitTest, DueNotificationsShowOnceAndADailyOneMovesToTheSameWallTimeAcrossAClockChange)
{
    StartKit();
    Allow();
    // Summer time starts in Berlin in the night to 29 March.
    NotificationsKit::SendNotification(At(Local(2026, 3, 28, 7, 0), "daily", true), "default", 1);
    NotificationsKit::SendNotification(At(Local(2026, 3, 27, 7, 0), "once"), "default", 2);

    FrameLoop::RunFor(60 * 60 - 1);
    EXPECT_TRUE(shown.empty());
    FrameLoop::RunFor(2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "once");
    EXPECT_EQ(NotificationsKit::CheckScheduledNotificationStatus(2), NotificationState::Delivered);
    FrameLoop::RunFor(60);
    EXPECT_EQ(shown.size(), 1u);

    WallClock::Set(Local(2026, 3, 28, 7, 0) + seconds(1));
    FrameLoop::RunFrame();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "daily");
    auto daily = NotificationsKit::Scheduled()[0];
    EXPECT_EQ(NotificationsKit::LocalText(daily.notification.fireTime), "2026-03-29T07:00:00");
    EXPECT_EQ(daily.state, NotificationState::Scheduled);

    // The next day's showing replaces the one still on screen.
    WallClock::Set(Local(2026, 3, 29, 7, 0));
    FrameLoop::RunFrame();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].replaces, shown.size() == 3 ? 101u : 0u);

    NotificationsKit::CancelNotification(1);
    NotificationsKit::CancelNotification(2);
    NotificationsKit::CancelNotification(9);
    EXPECT_EQ(closed, (std::vector<std::uint32_t>{101, 100}));
    EXPECT_TRUE(NotificationsKit::Scheduled().empty());
}

TEST_F(NotificationsKitTest, WhatFellDueWhileClosedShowsOnceAtTheNextStart)
{
    StartKit();
    Allow();
    NotificationsKit::SendNotification(At(Local(2026, 3, 27, 7, 0), "daily", true), "default", 1);
    NotificationsKit::SendNotification(At(Local(2026, 3, 29, 7, 0), "two days"), "default", 2);
    NotificationsKit::SendNotification(At(Local(2026, 4, 1, 7, 0), "five days"), "default", 5);
    NotificationsKit::Stop();

    WallClock::Set(Local(2026, 3, 31, 12, 0));
    StartKit();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "daily");
    EXPECT_EQ(shown[1].title, "two days");
    auto all = NotificationsKit::Scheduled();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NotificationsKit::LocalText(all[0].notification.fireTime), "2026-04-01T07:00:00");
    EXPECT_EQ(NotificationsKit::GetPermission(), NotificationPermission::Allowed);

    NotificationsKit::Stop();
    StartKit();
    EXPECT_EQ(shown.size(), 2u) << "shown again at the start after";
}

TEST_F(NotificationsKitTest, ANotificationForAMissingChannelIsRefused)
{
    StartKit();
    auto request = NotificationsKit::RequestPermission();
    FrameLoop::RunUntil([&] { return !request->IsPending(); }, 10);
    NotificationsKit::SendNotification(At(Local(2026, 3, 27, 7, 0), "lost"), "default", 1);
    EXPECT_EQ(NotificationsKit::CheckScheduledNotificationStatus(1), NotificationState::Unknown);
    std::ifstream log(dir.Path() / NotificationsKit::LOG_FILE);
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("\"refused\":\"no such channel\""), std::string::npos) << text;
}

TEST_F(NotificationsKitTest, PresetAnswersAndABlockedProgram)
{
    struct Case {
        const char* answer;
        const char* blocked;
        NotificationPermission result;
    };
    const Case cases[] = {
        {"allow", "false", NotificationPermission::Allowed},
        {"deny", "false", NotificationPermission::Denied},
        {"allow", "true", NotificationPermission::Blocked},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(NotificationsKit::SchedulePath());
        ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", c.answer, 1);
        ::setenv("BRIMVALE_NOTIFICATIONS_BLOCKED", c.blocked, 1);
        StartKit();
        auto request = NotificationsKit::RequestPermission();
        if (c.result != NotificationPermission::Blocked) {
            EXPECT_TRUE(request->IsPending()) << "answered within the call";
            EXPECT_EQ(NotificationsKit::GetPermission(), NotificationPermission::RequestPending);
        }
        FrameLoop::RunUntil([&] { return !request->IsPending(); }, 10);
        EXPECT_EQ(request->Status(), c.result) << c.answer << c.blocked;
        EXPECT_EQ(NotificationsKit::GetPermission(), c.result);
        NotificationsKit::Stop();
    }
    ::unsetenv("BRIMVALE_NOTIFICATIONS_BLOCKED");
}

TEST_F(NotificationsKitTest, ADamagedScheduleIsSetAsideNotOverwritten)
{
    std::filesystem::create_directories(NotificationsKit::SchedulePath().parent_path());
    std::ofstream(NotificationsKit::SchedulePath()) << "{\"permission\": \"Allowed\", \"notifications\": [";
    StartKit();
    EXPECT_EQ(NotificationsKit::GetPermission(), NotificationPermission::NotRequested);
    auto aside = NotificationsKit::SchedulePath();
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
}
