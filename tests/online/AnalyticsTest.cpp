/*
 * Checks which analytics events are sent and how often. A recorder collects the event names, and
 * Sent hands them over and empties it, so each comparison covers what was sent since the previous
 * one. Two dates matter: daily sessions are counted on the server's day, while the flags that stop
 * a second sending are kept in DevicePrefs under the phone's date.
 */
#include "tests/online/OnlineFixture.h"

#include <fstream>

#include "online/Analytics.h"
#include "online/NServerTime.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/prefs/DevicePrefs.h"

namespace {

using Names = std::vector<std::string>;

class AnalyticsTest : public OnlineFixture {
protected:
    AnalyticsRecorder recorder;
    // Sessions counted on this server day; the phone's date is set apart.
    const DateTime serverDay = DateTime(2024, 3, 5, 10, 0);

    void SetUp() override { NServerTime::SetServerDateTime(serverDay); }
    Names Sent()
    {
        auto names = recorder.Names();
        recorder.Clear();
        return names;
    }
};

} // namespace

TEST_F(AnalyticsTest, PlayNCarriesTheLevelOrTwoWithoutASetting)
{
    TableSetting::Update(TableSetting::NLEVEL, "4");
    Analytics::SendPlayN();
    EXPECT_EQ(Sent(), (Names{"play_n4"}));

    // Deleting the row directly goes past TableSetting, so its cache has to be cleared before it
    // can notice that the level is gone.
    SQLiteDefault::db()->Execute("DELETE FROM SettingTable WHERE Name='nlevel'");
    TableSetting::ClearCache();
    Analytics::SendPlayN();
    EXPECT_EQ(Sent(), (Names{"play_n2"}));
}

TEST_F(AnalyticsTest, DailyThresholdsAreSentOncePerLocalDate)
{
    DateTime::SetNowForTests(DateTime(2024, 3, 5, 20, 0));
    // Twelve sessions reach two of the three thresholds. The second call sends nothing, because
    // each sent event has left a flag under the phone's date.
    AddSessions(serverDay, 12);
    Analytics::SendCompleteDaily();
    EXPECT_EQ(Sent(), (Names{"complete_try", "complete_challenge"}));
    EXPECT_EQ(DevicePrefs::GetInt("2024-03-05_trial"), 1);
    EXPECT_EQ(DevicePrefs::GetInt("2024-03-05_challenge"), 1);
    Analytics::SendCompleteDaily();
    EXPECT_TRUE(Sent().empty());

    // At 20 the third threshold is reached as well; the two events already flagged stay unsent.
    SQLiteDefault::db()->Execute("UPDATE SessionTable SET Session=20");
    Analytics::SendCompleteDaily();
    EXPECT_EQ(Sent(), (Names{"complete_ideal"}));

    // The count follows the server's day, the flags the phone's: a new phone date sends again.
    DateTime::SetNowForTests(DateTime(2024, 3, 6, 0, 30));
    // The server's day is still 5 March, so the count is still 20, but no flag exists yet under
    // 2024-03-06.
    Analytics::SendCompleteDaily();
    EXPECT_EQ(Sent(), (Names{"complete_try", "complete_challenge", "complete_ideal"}));
}

TEST_F(AnalyticsTest, AllTimeMilestonesAreSentAtEveryHomeStartWhileTheCountStaysOnThem)
{
    struct Case {
        int total;
        Names sent;
    };
    const std::vector<Case> cases = {
        {1, {}},
        {2, {"complete_2"}},
        {5, {"complete_5"}},
        {6, {}},
        {100, {"complete_100"}},
        {1000, {"complete_1000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        SQLiteDefault::db()->Execute("DELETE FROM SessionTable");
        // One session goes on the server's day and the others on an earlier one, so a count of
        // that day alone would give 1 and miss the milestones.
        AddSessions(DateTime(2024, 1, 1), c.total - 1);
        AddSessions(serverDay, 1);
        Analytics::SendCompleteTotal();
        Analytics::SendCompleteTotal();
        // No flag holds back the second call, so the expected events appear twice: a total of 5
        // gives complete_5 and complete_5, a total of 6 nothing.
        Names twice = c.sent;
        twice.insert(twice.end(), c.sent.begin(), c.sent.end());
        EXPECT_EQ(Sent(), twice);
    }
}

TEST_F(AnalyticsTest, ReachNIsSentOncePerLevel)
{
    TableSetting::Update(TableSetting::NLEVEL, "3");
    Analytics::SendReachN();
    Analytics::SendReachN();
    EXPECT_EQ(Sent(), (Names{"reach_n3"}));
    // The key ends in the level, so the flag for 3 does not hold back the event for 4.
    EXPECT_EQ(DevicePrefs::GetInt(Analytics::KEY_REACH_N_LEVEL + "3"), 1);
    TableSetting::Update(TableSetting::NLEVEL, "4");
    Analytics::SendReachN();
    EXPECT_EQ(Sent(), (Names{"reach_n4"}));
}

TEST_F(AnalyticsTest, EventsReachTheKitsLogFile)
{
    Analytics::SendEvent("start_home");
    Analytics::SendEvent("with_param", "n", 3);
    // The log has one event per line in the order sent, and the parameter is written as a number,
    // not as quoted text.
    std::ifstream in(env.folder / "analytics.jsonl");
    std::string first;
    std::string second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(first.find("\"name\":\"start_home\""), std::string::npos) << first;
    EXPECT_NE(second.find("\"n\":3"), std::string::npos) << second;
}
