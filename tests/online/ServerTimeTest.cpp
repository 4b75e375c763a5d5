/*
 * Checks how the server's time is fetched, stored and turned into daily and weekly refresh
 * instants. The ServerTimeTest cases mostly run NServerTime against an embedded backend with a
 * settable clock and read the results back from the key-value table. The ServerTimeRequests cases
 * go to FirestoreTime itself, whose request is a set followed by a get under a single permit. A
 * failed set or a call that hangs yields the phone's time, while a failed get reaches the caller
 * as an exception.
 */
#include "tests/online/OnlineFixture.h"

#include <cmath>
#include <mutex>

#include "data/KeyNameExtension.h"
#include "online/FirestoreTime.h"
#include "online/NServerTime.h"
#include "platform/cloud/DocumentConversionException.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "tests/support/cloud/RecordingBackend.h"

namespace {

// The server's clock as 2024-03-05 10:00:00 UTC and so on.
Timestamp Utc(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    // The ticks are handed over with no time zone conversion, so a test can compare the stored
    // server time with the same calendar figures.
    return Timestamp::FromTicks(DateTime(year, month, day, hour, minute, second).Ticks());
}

class ServerTimeTest : public OnlineFixture {
protected:
    void ServerClock(Timestamp now)
    {
        // The instant is captured by value, so the server's clock stands still until the next
        // call.
        env.embedded->SetServerClock([now] { return now; });
    }
    static void SetInstants(const DateTime& daily, const DateTime& weekly)
    {
        NServerTime::SetServerRefreshDaily(daily);
        NServerTime::SetServerRefreshWeekly(weekly);
    }
    // Looks at the table row itself, so a test sees what was really stored and not a default that
    // a getter fills in.
    static std::string Stored(KeyName key)
    {
        auto row = SQLiteDefault::db()->FindFirst<TableKeyValue>({{"Key", KeyNameExtension::ToKeyName(key)}});
        return row ? row->Value : "<none>";
    }
    static std::string Ticks(const DateTime& d) { return std::to_string(d.Ticks()); }
};

} // namespace

TEST_F(ServerTimeTest, ANewServerDayResetsThePendingUploadAndMovesTheDailyInstant)
{
    ServerClock(Utc(2024, 3, 5, 10));
    // The daily instant ended with 4 March, so 10:00 on 5 March is past it; the weekly one, at the
    // end of 10 March, is still ahead and must not move.
    SetInstants(DateTime(2024, 3, 4, 23, 59, 59), DateTime(2024, 3, 10, 23, 59, 59));
    TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, "True");

    Env::Await(NServerTime::CheckServerTime());
    EXPECT_EQ(Stored(KeyName::KeyIsSendLeaderboard), "False");
    EXPECT_EQ(Stored(KeyName::RefreshDaily), Ticks(DateTime(2024, 3, 5, 23, 59, 59)));
    EXPECT_EQ(Stored(KeyName::RefreshWeekly), Ticks(DateTime(2024, 3, 10, 23, 59, 59)));
    EXPECT_EQ(NServerTime::GetServerDateTime(), DateTime(2024, 3, 5, 10, 0));

    // Later the same server day only the server time moves.
    TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, "True");
    ServerClock(Utc(2024, 3, 5, 18, 30));
    Env::Await(NServerTime::CheckServerTime());
    // 18:30 is before the new daily instant of 23:59:59, so the flag set again above is left
    // alone.
    EXPECT_EQ(Stored(KeyName::KeyIsSendLeaderboard), "True");
    EXPECT_EQ(Stored(KeyName::RefreshDaily), Ticks(DateTime(2024, 3, 5, 23, 59, 59)));
    EXPECT_EQ(NServerTime::GetServerDateTime(), DateTime(2024, 3, 5, 18, 30));
}

TEST_F(ServerTimeTest, TheWeeklyInstantMovesOnlyOnceItHasPassed)
{
    struct Case {
        const char* name;
        Timestamp server;
        DateTime weeklyBefore;
        DateTime weeklyAfter;
    };
    const DateTime sundayEnd(2024, 3, 10, 23, 59, 59);
    // 10 March 2024 is a Sunday. At noon the instant of that evening is still ahead and stays; at
    // 00:00:00 on the 11th it has passed and moves one week, to the 17th. In the last row the
    // instant of the 3rd has passed, and a check made on Sunday the 10th picks the 17th, not the
    // same evening.
    const std::vector<Case> cases = {
        {"Sunday before the instant", Utc(2024, 3, 10, 12), sundayEnd, sundayEnd},
        {"a second after the instant", Utc(2024, 3, 11, 0, 0, 0), sundayEnd, DateTime(2024, 3, 17, 23, 59, 59)},
        {"instant long passed, Sunday", Utc(2024, 3, 10, 12), DateTime(2024, 3, 3, 23, 59, 59),
            DateTime(2024, 3, 17, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerClock(c.server);
        // 1 March lies before every server time in the table, so each case also counts as a new
        // server day.
        SetInstants(DateTime(2024, 3, 1), c.weeklyBefore);
        Env::Await(NServerTime::CheckServerTime());
        EXPECT_EQ(NServerTime::GetServerRefreshWeekly(), c.weeklyAfter);
    }
}

TEST_F(ServerTimeTest, AFailedWriteFallsBackToThePhonesLocalTime)
{
    // The phone is two days ahead of the server, so the stored date tells which of the two clocks
    // answered.
    DateTime::SetNowForTests(DateTime(2024, 3, 7, 21, 15));
    ServerClock(Utc(2024, 3, 5, 10));
    SetInstants(DateTime(2024, 3, 4, 23, 59, 59), DateTime(2024, 3, 10, 23, 59, 59));
    // The second round starts from the instants the first one left. 21:15 is still before 23:59:59
    // on the 7th, so the daily instant has to stay where it is.
    for (auto faults : {Env::Failing("set"), Env::Unreachable(3)}) {
        env.Faults(faults);
        Env::Await(NServerTime::CheckServerTime());
        EXPECT_EQ(NServerTime::GetServerDateTime(), DateTime(2024, 3, 7, 21, 15));
        EXPECT_EQ(NServerTime::GetServerRefreshDaily(), DateTime(2024, 3, 7, 23, 59, 59));
    }
}

TEST_F(ServerTimeTest, AFailedReadChangesNothingStoredAndFreesThePermit)
{
    SetInstants(DateTime(2024, 3, 4, 23, 59, 59), DateTime(2024, 3, 10, 23, 59, 59));
    NServerTime::SetServerDateTime(DateTime(2024, 3, 4, 8, 0));
    TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, "True");
    ServerClock(Utc(2024, 3, 5, 10));

    // Just the get fails. The set before it goes through, so this is not the case that falls back
    // to the phone's time.
    env.Faults(Env::Failing("get"));
    auto check = NServerTime::CheckServerTime();
    // Finish drives the task to its end without taking the result, so the failure comes out at
    // Result() and the stored values can be checked after it.
    Env::Finish(check);
    EXPECT_THROW(check.Result(), DocumentDatabaseException);
    EXPECT_EQ(NServerTime::GetServerDateTime(), DateTime(2024, 3, 4, 8, 0));
    EXPECT_EQ(Stored(KeyName::KeyIsSendLeaderboard), "True");
    EXPECT_EQ(NServerTime::GetServerRefreshDaily(), DateTime(2024, 3, 4, 23, 59, 59));

    env.Faults({});
    // Would not get through if the failed check still held the permit.
    Env::Await(NServerTime::CheckServerTime());
    EXPECT_EQ(NServerTime::GetServerDateTime(), DateTime(2024, 3, 5, 10, 0));
}

TEST_F(ServerTimeTest, TheReadBackIsTheTimestampOrTheLocalTimeOrAFailure)
{
    DateTime::SetNowForTests(DateTime(2024, 3, 7, 21, 15));
    auto doc = env.database->Collection("Server").Document("ServerTime");
    // The test writes the document itself, because GetTime does only the reading half of a
    // request.
    Env::Await(doc.SetAsync({{"Timestamp", Utc(2024, 3, 5, 10)}}));
    EXPECT_EQ(Env::Await(FirestoreTime::Instance().GetTime()), DateTime(2024, 3, 5, 10, 0));

    // This set replaces the whole document, so the Timestamp field is gone, and a missing field
    // means the local time.
    Env::Await(doc.SetAsync({{"Other", 1}}));
    EXPECT_EQ(Env::Await(FirestoreTime::Instance().GetTime()), DateTime(2024, 3, 7, 21, 15));

    // A field that is there but holds no timestamp is a failure, unlike a missing one. A
    // default-made value counts as there.
    for (DocumentValue notATime : {DocumentValue(), DocumentValue("2024-03-05"), DocumentValue(12345)}) {
        Env::Await(doc.SetAsync({{"Timestamp", notATime}}));
        auto read = FirestoreTime::Instance().GetTime();
        Env::Finish(read);
        EXPECT_THROW(read.Result(), DocumentConversionException);
    }
}

TEST(ServerTimeRequests, ChecksStartedTogetherRunTheirRequestsOneAfterTheOther)
{
    OnlineTestEnvironment env;
    auto recording = std::make_unique<RecordingBackend>(
        std::make_unique<EmbeddedDocumentBackend>(env.folder / "cloud" / "documents.db"));
    // The pointer is taken before the backend is moved into the database, which owns it from then
    // on.
    auto* calls = recording.get();
    DocumentDatabase::SetDefaultInstance(std::make_shared<DocumentDatabase>(std::move(recording)));

    auto first = FirestoreTime::GetDateTime();
    auto second = FirestoreTime::GetDateTime();
    auto third = FirestoreTime::GetDateTime();
    // Only the last request is driven to its end; as they run in turn, the first two must be
    // complete by then.
    CloudTestEnvironment::Finish(third);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // Requests running side by side would show two sets in a row.
    EXPECT_EQ(calls->Calls(), (std::vector<std::string>{"set", "get", "set", "get", "set", "get"}));

    // A server that breaks: the write is tried once, and the phone's clock answers.
    calls->FailEverything(true);
    DateTime::SetNowForTests(DateTime(2024, 3, 7, 21, 15));
    EXPECT_EQ(CloudTestEnvironment::Await(FirestoreTime::GetDateTime()), DateTime(2024, 3, 7, 21, 15));
    // Six calls from the three requests above plus one set: no second try, and no get after a
    // failed set.
    EXPECT_EQ(calls->Calls().size(), 7u);
    // These tests have no fixture to put the clock back, so they do it themselves.
    DateTime::SetNowForTests(std::nullopt);
}

TEST(ServerTimeRequests, AWriteOrReadThatNeverAnswersIsGivenUpAndFreesThePermit)
{
    OnlineTestEnvironment env;
    DateTime::SetNowForTests(DateTime(2024, 3, 7, 21, 15));
    for (bool writeLands : {false, true}) {
        SCOPED_TRACE(writeLands ? "the read hangs" : "the write hangs");
        env.Faults({});
        if (!writeLands) {
            // HUGE_VAL is an infinite delay, so the call is never answered.
            env.Faults(OnlineTestEnvironment::Slow(HUGE_VAL));
        }
        auto hung = FirestoreTime::GetDateTime();
        if (writeLands) {
            // The write's answer is on its way; the read goes to a server that has stopped.
            env.database->WaitIdle();
            // Set once the database is idle, so that the endless delay meets the read and not the
            // write.
            env.Faults(OnlineTestEnvironment::Slow(HUGE_VAL));
        }
        // Has to wait for the permit that the hung request holds.
        auto behind = FirestoreTime::GetDateTime();
        // Stops a tenth of a second before the bound; the next run of 0.2 ends a tenth past it.
        FrameLoop::RunFor(FirestoreTime::REQUEST_TIMEOUT_SECONDS - 0.1);
        EXPECT_FALSE(hung.IsCompleted());
        FrameLoop::RunFor(0.2);
        ASSERT_TRUE(hung.IsCompleted());
        EXPECT_EQ(hung.Result(), DateTime(2024, 3, 7, 21, 15));
        // It gets the permit only when the first request gives up, so its own time has barely
        // begun.
        EXPECT_FALSE(behind.IsCompleted()) << "the second request ran beside the first";

        env.Faults({});
        CloudTestEnvironment::Finish(behind);
        EXPECT_TRUE(behind.IsCompletedSuccessfully());
        // Exactly 1: a permit kept would leave 0, and one given back twice would leave 2.
        EXPECT_EQ(FirestoreTime::Instance().semaphoreSlim.CurrentCount(), 1);
    }
    DateTime::SetNowForTests(std::nullopt);
}

TEST(ServerTimeRequests, ASlowServerWithinTheBoundIsStillHeard)
{
    OnlineTestEnvironment env;
    DateTime::SetNowForTests(DateTime(2024, 3, 7, 21, 15));
    env.embedded->SetServerClock([] { return Timestamp::FromTicks(DateTime(2024, 3, 5, 10, 0).Ticks()); });
    // One second inside the bound. The answer of 5 March, not the phone's 7 March, shows that the
    // server was waited for.
    env.Faults(OnlineTestEnvironment::Slow(FirestoreTime::REQUEST_TIMEOUT_SECONDS - 1));
    EXPECT_EQ(CloudTestEnvironment::Await(FirestoreTime::GetDateTime()), DateTime(2024, 3, 5, 10, 0));
    DateTime::SetNowForTests(std::nullopt);
}

TEST_F(ServerTimeTest, StoredInstantsNeverTakeTheMinimumAndDefaultToTodaysLocalMidnight)
{
    NServerTime::SetServerDateTime(DateTime(2024, 3, 5, 10, 0));
    // DateTime(0) is the minimum, which the setters pass over, so the 10:00 stored just before
    // must survive.
    NServerTime::SetServerDateTime(DateTime(0));
    NServerTime::SetServerRefreshDaily(DateTime(0));
    NServerTime::SetServerRefreshWeekly(DateTime(0));
    EXPECT_EQ(Stored(KeyName::ServerTime), Ticks(DateTime(2024, 3, 5, 10, 0)));
    EXPECT_NE(Stored(KeyName::RefreshDaily), "0");
    EXPECT_NE(Stored(KeyName::RefreshWeekly), "0");

    DateTime::SetNowForTests(DateTime(2024, 3, 7, 21, 15));
    SQLiteDefault::db()->Execute("DELETE FROM KeyValueTable");
    // The rows were deleted with plain SQL, which the cache of TableKeyValue does not notice;
    // without this the getters could answer from old values.
    TableKeyValue::ClearCache();
    // With no row the getters give the start of the phone's day: 21:15 on the 7th becomes 00:00 on
    // the 7th.
    EXPECT_EQ(NServerTime::GetServerDateTime(), DateTime(2024, 3, 7));
    EXPECT_EQ(NServerTime::GetServerRefreshDaily(), DateTime(2024, 3, 7));
    EXPECT_EQ(NServerTime::GetServerRefreshWeekly(), DateTime(2024, 3, 7));
}
