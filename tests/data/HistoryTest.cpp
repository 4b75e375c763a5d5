/*
 * Checks what the history tables give back for a day, a week and all time, using a store that
 * SetUp initializes for each test. Rows go in through the small helpers or raw SQL and come out
 * through the static Read methods, which take a period and a moment. Scores are combined by taking
 * the best and sessions by adding up. The last two tests follow the stored all-time session total,
 * first through writes of the rows and then across restarts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSessionAnim.h"
#include "data/TableUser.h"
#include "tests/data/StoreFixture.h"

class HistoryTest : public StoreFixture {
protected:
    // The week of Monday 2024-01-08 to Sunday 2024-01-14.
    const DateTime monday{2024, 1, 8};
    // Most reads are asked from midweek, so that a wrong week start or end shows up on either
    // side.
    const DateTime wednesday{2024, 1, 10};
    const DateTime sunday{2024, 1, 14};

    void SetUp() override { SQLiteDefault::Initialize(); }

    // Only the date is filled in; CreatedAtDateTime keeps its default, which BestScoreOfADay
    // checks after reading the row back.
    static void AddScore(float points, const DateTime& day)
    {
        TableScore score;
        score.Score = points;
        score.CreatedAtDate = day;
        SQLiteDefault::db()->Insert(score);
    }
    static void AddSessions(int count, const DateTime& day)
    {
        // Id 0 leaves the key to the database, so the first row stored gets Id 1.
        SQLiteDefault::db()->Insert(TableSession{0, count, day});
    }
};

TEST_F(HistoryTest, BestScoreOfADay)
{
    EXPECT_FALSE(TableScore::Read(PeriodType::Daily, wednesday));
    AddScore(150, wednesday);
    AddScore(240, wednesday);
    // The next day's 900 must not win the daily read, but it does win the all-time one.
    AddScore(900, wednesday.AddDays(1));
    // The time of day is ignored: a moment at 20:00 finds rows stored under that day's midnight.
    auto best = TableScore::Read(PeriodType::Daily, wednesday.AddHours(20));
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Score, 240);
    EXPECT_EQ(best->CreatedAtDate, wednesday);
    EXPECT_EQ(best->CreatedAtDateTime, DateTime());
    EXPECT_EQ(TableScore::Read(PeriodType::AllTime, wednesday)->Score, 900);
    // A value outside the enum finds nothing, even though the store holds scores.
    EXPECT_FALSE(TableScore::Read(static_cast<PeriodType>(5), wednesday));
}

TEST_F(HistoryTest, AWeekCountsFromItsMondayThroughItsSunday)
{
    AddSessions(2, monday);
    AddSessions(1, wednesday);
    AddSessions(3, sunday);
    AddSessions(50, monday.AddDays(-1)); // the Sunday before
    AddSessions(70, sunday.AddDays(1)); // the Monday after
    // Monday to Saturday at noon all read the same week, 2 + 1 + 3 = 6. Sunday is left out because
    // it reads differently, as checked next.
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(TableSession::Read(PeriodType::Weekly, monday.AddDays(d).AddHours(12)).Session, 6) << d;
    }
    // A Sunday reads the week that starts the next day.
    EXPECT_EQ(TableSession::Read(PeriodType::Weekly, sunday).Session, 70);
    // 2 + 1 + 3 + 50 + 70 = 126, with no regard to the day asked for.
    EXPECT_EQ(TableSession::Read(PeriodType::AllTime, sunday).Session, 126);

    AddScore(100, monday);
    AddScore(300, sunday);
    AddScore(500, sunday.AddDays(1));
    // The week of the 8th holds 100 and 300, so 300 wins. Asked on Sunday the 14th, the read moves
    // on to the week of the 15th and finds 500.
    EXPECT_EQ(TableScore::Read(PeriodType::Weekly, wednesday)->Score, 300);
    EXPECT_EQ(TableScore::Read(PeriodType::Weekly, sunday)->Score, 500);
}

TEST_F(HistoryTest, SessionReadsNeverComeBackEmpty)
{
    // Without a row the read makes up one with Id 0 and count 0. A daily one carries the day asked
    // for, at midnight; a weekly one keeps the default date.
    auto today = TableSession::Read(PeriodType::Daily, wednesday.AddHours(9));
    EXPECT_EQ(today.Id, 0);
    EXPECT_EQ(today.Session, 0);
    EXPECT_EQ(today.CreatedAtDate, wednesday);
    EXPECT_EQ(TableSession::Read(PeriodType::AllTime, wednesday).Session, 0);
    EXPECT_EQ(TableSession::Read(PeriodType::Weekly, wednesday).CreatedAtDate, DateTime());

    AddSessions(4, wednesday);
    auto stored = TableSession::Read(PeriodType::Daily, wednesday);
    EXPECT_EQ(stored.Id, 1);
    EXPECT_EQ(stored.Session, 4);
}

TEST_F(HistoryTest, AGoalBubbleMarkBelongsToItsDayAndLevel)
{
    SQLiteDefault::db()->InsertOrReplace(TableSessionAnim{wednesday, "Go", "True"});
    EXPECT_TRUE(TableSessionAnim::Read(wednesday.AddHours(8), SessionLevel::Go).AnimCasted());
    // Only the "Go" mark is stored, so asking for another level gives an unset mark with that
    // level and day filled in.
    auto good = TableSessionAnim::Read(wednesday, SessionLevel::Good);
    EXPECT_EQ(good.Anim, "False");
    EXPECT_EQ(good.Place, "Good");
    EXPECT_EQ(good.Id, wednesday);
    EXPECT_EQ(good.PlaceCasted(), SessionLevel::Good);

    // The day alone is the key: marking "Good" replaces the "Go" row of the same day, which leaves
    // one row and "Go" unmarked.
    SQLiteDefault::db()->InsertOrReplace(TableSessionAnim{wednesday, "Good", "True"});
    EXPECT_EQ(Count("SessionAnimTable"), 1);
    EXPECT_EQ(TableSessionAnim::Read(wednesday, SessionLevel::Go).Anim, "False");

    // Reading the flag ignores case and surrounding spaces but accepts no number, while the level
    // name must match in case.
    EXPECT_TRUE((TableSessionAnim{wednesday, "Go", " TRUE "}).AnimCasted());
    EXPECT_THROW((TableSessionAnim{wednesday, "Go", "1"}).AnimCasted(), std::invalid_argument);
    EXPECT_THROW((TableSessionAnim{wednesday, "go", "True"}).PlaceCasted(), std::invalid_argument);
}

TEST_F(HistoryTest, AnEmptyNicknameReadsAsTheAnonymousLabelOfTheCurrentLanguage)
{
    SQLiteDefault::db()->Execute("UPDATE UserTable SET Nickname=? WHERE Id=1", {""});
    const std::string english = LocalizeManager::GetText(EnumLocalizeName::LABEL_NICKNAME_ANONYMOUS);
    EXPECT_EQ(TableUser::Read().Nickname, english);
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    EXPECT_EQ(TableUser::Read().Nickname, LocalizeManager::GetText(EnumLocalizeName::LABEL_NICKNAME_ANONYMOUS));
    EXPECT_NE(TableUser::Read().Nickname, english);
    // The label is put in by Read only; the stored nickname stays empty, which is why it can
    // follow a change of language.
    EXPECT_EQ(SQLiteDefault::db()->FindFirst<TableUser>({{"Id", 1}})->Nickname, "");

    SQLiteDefault::db()->Execute("UPDATE UserTable SET Nickname=? WHERE Id=1", {"Mika"});
    EXPECT_EQ(TableUser::Read().Nickname, "Mika");
    SQLiteDefault::db()->Execute("DELETE FROM UserTable");
    // Unlike session reads, a missing user row is an error and not replaced by a default.
    EXPECT_THROW(TableUser::Read(), std::runtime_error);
}

// The all-time total is kept beside the rows: every way a row is written moves it, and
// it always equals adding the rows up.
TEST_F(HistoryTest, TheAllTimeSessionTotalFollowsEveryWriteOfTheRows)
{
    auto* db = SQLiteDefault::db();
    // The order matters, since each step works on the rows the earlier ones left. The totals run
    // 3, 7, 11, 8, 13, 19, 10, 0.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"insert", [this] { AddSessions(3, monday); }},
        {"insert another day", [this] { AddSessions(4, wednesday); }},
        {"update",
            [this, db] {
                db->Update(TableSession{1, 7, monday});
            }},
        {"replace",
            [this, db] {
                // Row 2 goes from 4 to 1, so the total must fall from 11 to 8. SQLite runs delete
                // triggers for a replaced row only with recursive_triggers on, so counting just
                // the new row would give 12.
                db->InsertOrReplace(TableSession{2, 1, wednesday});
            }},
        {"replace as new",
            [this, db] {
                db->InsertOrReplace(TableSession{9, 5, sunday});
            }},
        {"raw update", [db] { db->Execute("update SessionTable set Session = Session + 2"); }},
        {"delete", [db] { db->Execute("delete from SessionTable where Id = 1"); }},
        {"delete all", [db] { db->Execute("delete from SessionTable"); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        // The sum over no rows is NULL; coalesce turns it into 0 for the last step.
        EXPECT_EQ(
            TableSession::ReadAll().Session, db->ExecuteScalar("select coalesce(sum(Session), 0) from SessionTable"))
            << "after " << name;
    }
    EXPECT_EQ(TableSession::ReadAll().Session, 0);
}

// A store from before the total gains it at its next start, filled once from its rows;
// later starts keep it as it stands instead of adding the rows up again.
TEST_F(HistoryTest, AStoreWithoutTheSessionTotalIsFilledOnceFromItsRows)
{
    auto* db = SQLiteDefault::db();
    // The triggers must go along with the table: left in place, they would make the inserts below
    // fail on a missing table.
    for (const char* sql : {"drop trigger SessionTable_Total_Insert", "drop trigger SessionTable_Total_Update",
             "drop trigger SessionTable_Total_Delete", "drop table SessionTotalTable"}) {
        db->Execute(sql);
    }
    AddSessions(3, monday);
    AddSessions(6, sunday);
    Restart();
    SQLiteDefault::Initialize();
    EXPECT_EQ(TableSession::ReadAll().Session, 9);
    AddSessions(2, sunday.AddDays(1));
    EXPECT_EQ(TableSession::ReadAll().Session, 11);

    // 100 differs on purpose from the 3 + 6 + 2 = 11 the rows add up to, so adding them up again
    // at the next start would show.
    SQLiteDefault::db()->Execute("update SessionTotalTable set Session = 100");
    Restart();
    SQLiteDefault::Initialize();
    EXPECT_EQ(TableSession::ReadAll().Session, 100);
}
