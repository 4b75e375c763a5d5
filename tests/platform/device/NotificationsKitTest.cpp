/*
 * Tests the notification schedule: when an entry is shown, how it repeats, what survives a restart
 * and what is refused. A fake presenter records what the kit shows and closes into lists owned by
 * the fixture, so the records last through a Stop and a new start. Time is set by hand or moved by
 * the virtual frame clock, in the Berlin zone, so an hour passes without waiting and the summer
 * time change falls on a known night. A notification is accepted only once its channel is
 * registered, which Allow does after getting the permission.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/AppConfig.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/core/WallClock.h"
#include "platform/device/NotificationsKit.h"
#include "tests/support/LocalTime.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono;

// Stands for the desktop's service: records what it was asked to show and close.
struct FakePresenter : INotificationPresenter {
    struct Shown {
        std::uint32_t replaces;
        std::string title;
    };
    // Owned by the fixture, since the kit takes the presenter itself and a restart makes a new
    // one.
    std::vector<Shown>* shown;
    std::vector<std::uint32_t>* closed;
    std::uint32_t next = 100;
    FakePresenter(std::vector<Shown>* s, std::vector<std::uint32_t>* c) : shown(s), closed(c) {}
    std::optional<std::uint32_t> Show(
        std::uint32_t replaces, const std::string& title, const std::string&, const std::string&) override
    {
        shown->push_back({replaces, title});
        // Replacing keeps the old id; a fresh showing takes the next one from 100, so the first
        // two shown get 100 and 101.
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
        // A new folder for each test, so no schedule or permission is left over from another.
        Paths::SetPersistentDataPath(dir.Path());
        AppConfig::Reload();
        FrameLoop::UseVirtualClock();
        // The clock starts at 06:00, an hour before the earliest entries fall due and two days
        // before summer time begins.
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
        // The answer comes in a later frame, so the loop has to run before the status is read.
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

    // One second short of 07:00, then one second past it, so the showing falls between the two
    // checks.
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
    // The daily entry stands first. Its next time is 07:00 by the wall clock, only 23 hours after
    // the last one because the night loses an hour.
    auto daily = NotificationsKit::Scheduled()[0];
    EXPECT_EQ(NotificationsKit::LocalText(daily.notification.fireTime), "2026-03-29T07:00:00");
    EXPECT_EQ(daily.state, NotificationState::Scheduled);

    // The next day's showing replaces the one still on screen.
    WallClock::Set(Local(2026, 3, 29, 7, 0));
    FrameLoop::RunFrame();
    ASSERT_EQ(shown.size(), 3u);
    // The one-off took id 100 and the first daily showing 101, so 101 is the one replaced.
    EXPECT_EQ(shown[2].replaces, shown.size() == 3 ? 101u : 0u);

    NotificationsKit::CancelNotification(1);
    NotificationsKit::CancelNotification(2);
    NotificationsKit::CancelNotification(9);
    // Ids of the presenter, in the order of the cancels: 101 for the daily, 100 for the one-off.
    // Entry 9 does not exist and closes nothing.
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

    // By now the daily entry has missed its 07:00 on 27, 28, 29, 30 and 31 March, and still shows
    // once.
    WallClock::Set(Local(2026, 3, 31, 12, 0));
    StartKit();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "daily");
    EXPECT_EQ(shown[1].title, "two days");
    auto all = NotificationsKit::Scheduled();
    // All three stay listed, the delivered one too. The daily entry has moved on to 1 April, the
    // first 07:00 after the restart.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NotificationsKit::LocalText(all[0].notification.fireTime), "2026-04-01T07:00:00");
    EXPECT_EQ(NotificationsKit::GetPermission(), NotificationPermission::Allowed);

    NotificationsKit::Stop();
    // The clock has not moved, so another showing would mean that the delivery was not saved.
    StartKit();
    EXPECT_EQ(shown.size(), 2u) << "shown again at the start after";
}

TEST_F(NotificationsKitTest, ANotificationForAMissingChannelIsRefused)
{
    StartKit();
    // Allow is not used because it would register the channel; permission is granted here, so the
    // refusal comes from the channel alone.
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
        // The permission is kept with the schedule, so the file goes first or the last case's
        // answer would still hold.
        std::filesystem::remove(NotificationsKit::SchedulePath());
        ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", c.answer, 1);
        ::setenv("BRIMVALE_NOTIFICATIONS_BLOCKED", c.blocked, 1);
        StartKit();
        auto request = NotificationsKit::RequestPermission();
        // Only the answers a player gives are checked for a pending phase; nothing is asked of a
        // blocked program at this point.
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

std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged-")) {
            out.push_back(entry.path());
        }
    }
    return out;
}

// Each is refused at read: kept aside under its own dated name, and the kit starts
// afresh instead of spinning or overflowing.
TEST_F(NotificationsKitTest, ADamagedOrOutOfRangeScheduleIsSetAsideNotOverwritten)
{
    // Wraps the given fields in an otherwise complete notification, so a case fails for its time,
    // repeat or shown id alone.
    const auto entry = [](const std::string& fields) {
        return R"({"permission": "Allowed", "notifications": [{"id": 1, "channel": "default", "title": "t", "text": "b", )" +
            fields + "}]}";
    };
    const std::string cases[] = {
        "{\"permission\": \"Allowed\", \"notifications\": [",
        entry(R"("fireTime": "2026-03-01T07:00:00", "repeatSeconds": 20211507185753197)"),
        entry(R"("fireTime": "1700-01-01T07:00:00", "repeatSeconds": 1)"),
        entry(R"("fireTime": "2026-03-01T07:00:00", "repeatSeconds": 0)"),
        entry(R"("fireTime": "9999-03-01T07:00:00")"),
        entry(R"("fireTime": "2026-03-01T07:00:00", "shownId": -1)"),
        R"({"notifications": [{"id": 1e30, "channel": "default", "title": "t", "text": "b", "fireTime": "2026-03-01T07:00:00"}]})",
        R"({"channels": [{"id": "default", "importance": 18446744073709551615}]})",
        R"({"channels": )" + std::string(300, '[') + std::string(300, ']') + "}",
    };
    std::size_t n = 0;
    for (const auto& text : cases) {
        std::filesystem::create_directories(NotificationsKit::SchedulePath().parent_path());
        std::ofstream(NotificationsKit::SchedulePath()) << text;
        StartKit();
        // Six of the nine texts say Allowed, so NotRequested shows that nothing of a bad file is
        // taken over.
        EXPECT_EQ(NotificationsKit::GetPermission(), NotificationPermission::NotRequested) << text;
        EXPECT_TRUE(NotificationsKit::Scheduled().empty()) << text;
        EXPECT_EQ(KeptAside(NotificationsKit::SchedulePath()).size(), ++n) << "each kept beside the others: " << text;
        NotificationsKit::Stop();
    }
}

TEST_F(NotificationsKitTest, TheNextFireTimeIsOneStepHoweverManyRepeatsWereMissed)
{
    // Already on a whole second, so the first check below shows that the result is later than now,
    // not equal to it.
    const auto now = Local(2026, 3, 27, 6, 0) + seconds(30);
    using NK = NotificationsKit;
    // A second's repeat since 1970 lands on the next whole second.
    EXPECT_EQ(NK::NextFireTime(system_clock::from_time_t(0), seconds(1), now), now + seconds(1));
    // Eight steps of seven minutes are 56, which is before now, and nine are 63: 05:00 becomes
    // 06:03.
    EXPECT_EQ(NK::NextFireTime(Local(2026, 3, 27, 5, 0), minutes(7), now), Local(2026, 3, 27, 6, 3));
    // A day is the same wall time: later today, else tomorrow, across summer time.
    EXPECT_EQ(NK::NextFireTime(Local(1971, 5, 1, 7, 0), hours(24), now), Local(2026, 3, 27, 7, 0));
    // 24 hours added to 05:00 on 28 March would give 06:00 by the wall clock; the day step gives
    // 05:00.
    EXPECT_EQ(NK::NextFireTime(Local(1971, 5, 1, 5, 0), hours(24), Local(2026, 3, 28, 6, 0)), Local(2026, 3, 29, 5, 0));
    // What the clock cannot hold ends the repeats.
    EXPECT_FALSE(NK::NextFireTime(Local(2026, 3, 1, 7, 0), NK::MAX_REPEAT + seconds(1), now));
    EXPECT_FALSE(NK::NextFireTime(Local(2026, 3, 1, 7, 0), seconds(0), now));
    EXPECT_FALSE(NK::NextFireTime(Local(2026, 3, 1, 7, 0), NK::MAX_REPEAT, Local(2199, 12, 31, 7, 0)));
    EXPECT_EQ(NK::NextFireTime(Local(2026, 3, 28, 7, 0), seconds(5), now), Local(2026, 3, 28, 7, 0)) << "not yet due";
}
