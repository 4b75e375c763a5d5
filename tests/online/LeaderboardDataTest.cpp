/*
 * Exercises the cached leaderboard lists and the upload of the player's own scores. A list request
 * goes to the cache by period, ranking and length, then to the server if nothing is held, and the
 * player's own entry is overlaid with figures from the local tables. The static upload runs when a
 * stored flag and a score for the day allow it, and clears the flag once it has succeeded. The
 * server date is fixed, so the tests can name the period keys under which documents are seeded and
 * looked up.
 */
#include "tests/online/OnlineFixture.h"

#include "data/KeyName.h"
#include "online/LeaderboardData.h"
#include "online/NServerTime.h"
#include "platform/cloud/DocumentDatabaseException.h"

namespace {

const DateTime TUESDAY(2024, 3, 5, 10, 0);

} // namespace

class LeaderboardDataTest : public OnlineFixture {
protected:
    // Pins the server date, so Daily means 2024-03-05 and Weekly means 2024-03-04_2024-03-10
    // unless a test moves the clock.
    LeaderboardDataTest() { NServerTime::SetServerDateTime(TUESDAY); }

    // The two players rank in opposite orders: other-1 leads by points (500 to 90), other-2 by
    // sessions (40 to 2).
    void SeedOthers(const std::string& type, const std::string& key)
    {
        auto period = Period(type, key);
        Env::Await(period.Document("other-1").SetAsync({{"Nickname", "Bo"}, {"Points", 500.0}, {"Session", 2.0}}));
        Env::Await(period.Document("other-2").SetAsync({{"Nickname", "Cy"}, {"Points", 90.0}, {"Session", 40.0}}));
    }
    // The player's own document, as an earlier upload left it.
    void SeedOwn(const std::string& type, const std::string& key, double points, double sessions)
    {
        // The id in the local user row is what ties the document "me" to this player. Without it
        // the entry would be just another player's.
        SQLiteDefault::db()->Execute("UPDATE UserTable SET DocumentId='me' WHERE Id=1", {});
        Env::Await(
            Period(type, key).Document("me").SetAsync({{"Nickname", "Me"}, {"Points", points}, {"Session", sessions}}));
    }
    // Gives null if the id is not in the list. The pointer leads into the given vector, so it must
    // not be used after that vector changes or goes away.
    static const Score* Find(const std::vector<Score>& list, const std::string& id)
    {
        for (const auto& s : list) {
            if (s.Id == id) {
                return &s;
            }
        }
        return nullptr;
    }
    // The default stands for an absent entry, so a stored empty text can be told apart from no
    // entry.
    static std::string Flag() { return TableKeyValue::Read(KeyName::KeyIsSendLeaderboard, "<none>").Value; }

    LeaderboardData cache;
};

TEST_F(LeaderboardDataTest, KeysNameThePeriodTheRankingAndTheLength)
{
    EXPECT_EQ(LeaderboardData::CacheKey(PeriodType::Daily, ScoreType::Points, 30), "Daily_Points_30");
    EXPECT_EQ(LeaderboardData::CacheKey(PeriodType::AllTime, ScoreType::Session, 100), "AllTime_Session_100");
}

TEST_F(LeaderboardDataTest, AListIsFetchedOnceAndTheCachedObjectIsHandedOut)
{
    SeedOthers("Daily", "2024-03-05");
    auto first = Env::Await(cache.GetLeaderboardData(PeriodType::Daily, ScoreType::Points, 30));
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0].Id, "other-1");

    // Later uploads by others are not seen within one owner's life.
    Env::Await(Period("Daily", "2024-03-05").Document("other-3").SetAsync({{"Points", 900.0}}));
    auto second = Env::Await(cache.GetLeaderboardData(PeriodType::Daily, ScoreType::Points, 30));
    // Compares the pointers, not the contents: the second request must return the very object the
    // first one got.
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->size(), 2u);

    // Another length is another combination.
    EXPECT_EQ(Env::Await(cache.GetLeaderboardData(PeriodType::Daily, ScoreType::Points, 10))->size(), 3u);
}

TEST_F(LeaderboardDataTest, AnEmptyRankingIsNotCachedSoTheNextRequestAsksAgain)
{
    auto empty = Env::Await(cache.GetLeaderboardData(PeriodType::Weekly, ScoreType::Points, 30));
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(cache.Data().empty());

    // Same combination as before. Had the empty list been kept, the request below would still give
    // 0 entries instead of 2.
    SeedOthers("Weekly", "2024-03-04_2024-03-10");
    EXPECT_EQ(Env::Await(cache.GetLeaderboardData(PeriodType::Weekly, ScoreType::Points, 30))->size(), 2u);
}

TEST_F(LeaderboardDataTest, TheOwnEntryShowsTheLocalFiguresOfItsPeriodOnEveryRequest)
{
    SeedOthers("Weekly", "2024-03-04_2024-03-10");
    SeedOwn("Weekly", "2024-03-04_2024-03-10", 10, 1);
    AddScore(TUESDAY.AddDays(-1), 320); // Monday, same week
    AddSessions(TUESDAY.AddDays(-1), 4);
    AddSessions(TUESDAY, 3);
    // Must not be counted. The sessions of this week are 4 + 3 = 7; with these the entry would
    // show 57.
    AddSessions(TUESDAY.AddDays(-7), 50); // the week before

    auto list = Env::Await(cache.GetLeaderboardData(PeriodType::Weekly, ScoreType::Session, 30));
    const Score* own = Find(*list, "me");
    ASSERT_NE(own, nullptr);
    // The uploaded figures, 1 session and 10 points, give way to the local 7 and 320, while
    // other-2 keeps what was fetched.
    EXPECT_FLOAT_EQ(own->Session, 7);
    EXPECT_FLOAT_EQ(own->Points, 320);
    EXPECT_FLOAT_EQ(Find(*list, "other-2")->Session, 40);

    // A session played since: the cached list shows it at the next request.
    AddSessions(TUESDAY, 1);
    list = Env::Await(cache.GetLeaderboardData(PeriodType::Weekly, ScoreType::Session, 30));
    // 7 + 1 = 8: the overlay is applied again on a cached list, not just when it is fetched.
    EXPECT_FLOAT_EQ(Find(*list, "me")->Session, 8);
}

TEST_F(LeaderboardDataTest, WithoutALocalScoreRowTheOwnPointsKeepTheirFetchedValue)
{
    SeedOwn("Daily", "2024-03-05", 77, 1);
    auto list = Env::Await(cache.GetLeaderboardData(PeriodType::Daily, ScoreType::Points, 30));
    // The two figures differ when nothing is stored locally. Points keep the fetched 77 because
    // there is no score row to take them from, whereas sessions are a count, so the fetched 1
    // becomes 0.
    EXPECT_FLOAT_EQ(Find(*list, "me")->Points, 77);
    EXPECT_FLOAT_EQ(Find(*list, "me")->Session, 0);
}

TEST_F(LeaderboardDataTest, AFailedFetchFailsTheRequestAndStoresNothing)
{
    SeedOthers("Daily", "2024-03-05");
    // Set after seeding, so the documents exist and the failure comes from the query alone.
    env.Faults(Env::Failing("query"));
    auto failed = cache.GetLeaderboardData(PeriodType::Daily, ScoreType::Points, 30);
    Env::Finish(failed);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_TRUE(cache.Data().empty());
}

TEST_F(LeaderboardDataTest, AFetchThatEndsAfterItsOwnerIsGoneStillAnswersButStoresNothing)
{
    SeedOthers("Daily", "2024-03-05");
    env.Faults(Env::Slow(2));
    Task<LeaderboardData::ScoreList> pending;
    {
        // The delay keeps the fetch running when this object is destroyed at the end of the block.
        // The rest of the fetch must therefore not touch its owner, yet still deliver both
        // entries.
        LeaderboardData shortLived;
        pending = shortLived.GetLeaderboardData(PeriodType::Daily, ScoreType::Points, 30);
    }
    EXPECT_EQ(Env::Await(pending)->size(), 2u);
}

TEST_F(LeaderboardDataTest, TheUploadRunsOnlyWhenTheFlagIsSetAndTheDayHasAScore)
{
    struct Case {
        const char* name;
        std::optional<std::string> flag; // nullopt: no entry at all
        bool scoreToday;
        bool uploads;
    };
    const std::vector<Case> cases = {
        {"flag set", "True", true, true},
        {"flag missing counts as set", std::nullopt, true, true},
        {"flag cleared", "False", true, false},
        {"flag empty", "", true, false},
        {"no score today", "True", false, false},
    };
    // Each case plays on a day of its own, so one case's upload never shows in another's.
    DateTime day = TUESDAY;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        day = day.AddDays(1);
        NServerTime::SetServerDateTime(day);
        // Starts each case without an entry, which is the state the nullopt case needs.
        SQLiteDefault::db()->Execute("DELETE FROM KeyValueTable WHERE Key='key_is_send_leaderboard'", {});
        if (c.flag) {
            SQLiteDefault::db()->Execute(
                "INSERT INTO KeyValueTable(Key, Value) VALUES('key_is_send_leaderboard', ?)", {SQLiteValue(*c.flag)});
        }
        // The rows above were changed by plain SQL, behind the back of TableKeyValue. Without this
        // it could answer with the flag of the previous case.
        TableKeyValue::ClearCache();
        if (c.scoreToday) {
            AddScore(day, 250);
        }

        // True is also the answer when nothing was due, so the stored documents and the flag have
        // to show whether an upload took place.
        EXPECT_TRUE(Env::Await(LeaderboardData::SetLeaderboardData()));
        EXPECT_EQ(
            StoredIn("Daily", LeaderboardService::CreatePeriod(PeriodType::Daily, day)).size(), c.uploads ? 1u : 0u);
        // An upload turns the flag to "False". A skipped one leaves it as it was, so "True"
        // without a score stays due for later.
        EXPECT_EQ(Flag(), c.uploads ? "False" : c.flag.value_or("<none>"));
    }
}

TEST_F(LeaderboardDataTest, AFailedSecondUploadKeepsTheFirstAndLeavesTheFlagSet)
{
    TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, "True");
    AddScore(TUESDAY, 250);
    // A new player's first upload adds the document; the later ones set it.
    env.Faults(Env::Failing("set"));
    auto upload = LeaderboardData::SetLeaderboardData();
    Env::Finish(upload);
    // Daily goes up first, through the add, and stays stored. The next period needs a set, which
    // fails and ends the run before AllTime and before the flag is cleared.
    EXPECT_TRUE(upload.IsFaulted());
    EXPECT_EQ(StoredIn("Daily", "2024-03-05").size(), 1u);
    EXPECT_TRUE(StoredIn("AllTime", "AllTime").empty());
    EXPECT_EQ(Flag(), "True");

    env.Faults({});
    // The flag is still "True", so the same call runs again and completes the periods that were
    // left out.
    EXPECT_TRUE(Env::Await(LeaderboardData::SetLeaderboardData()));
    EXPECT_EQ(StoredIn("AllTime", "AllTime").size(), 1u);
    EXPECT_EQ(Flag(), "False");
}

TEST_F(LeaderboardDataTest, ASecondUploadWhileOneRunsJoinsIt)
{
    TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, "True");
    AddScore(TUESDAY, 250);
    // The delay makes sure that the first upload is still running when the second call arrives.
    env.Faults(Env::Slow(1));
    auto first = LeaderboardData::SetLeaderboardData();
    auto second = LeaderboardData::SetLeaderboardData();
    EXPECT_TRUE(Env::Await(first));
    EXPECT_TRUE(Env::Await(second));
    EXPECT_EQ(StoredIn("Daily", "2024-03-05").size(), 1u);
    EXPECT_EQ(StoredIn("Weekly", "2024-03-04_2024-03-10").size(), 1u);
    EXPECT_EQ(StoredIn("AllTime", "AllTime").size(), 1u);

    // Once it has ended, a new call runs again (nothing due now, and it still answers true).
    EXPECT_TRUE(Env::Await(LeaderboardData::SetLeaderboardData()));
}
