/*
 * Checks what happens at the start of the app's main store: a fresh install, a later start, an
 * import from older device preferences, mending an incomplete layout, and recovery from damage or
 * a killed process. A test prepares a data folder, calls Initialize and reads the outcome through
 * Setting, KeyValue or SQL. Restart followed by Initialize plays the next launch on the same
 * folder. Loops that use a folder per case point Paths at it before Restart and close the store
 * before the folder goes out of scope. A second, static database is copied from the package while
 * frames run, so tests of it must let the frame loop work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSessionAnim.h"
#include "data/TableUser.h"
#include "platform/core/Resources.h"
#include "tests/data/StoreFixture.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // A new folder has no "database" in it yet, and an output stream does not create missing
    // folders.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A database of many pages, so that damage can land inside it.
void MakeDatabase(const fs::path& path, const std::string& sql)
{
    fs::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    // A failed assertion in a helper returns from the helper only; the calling test is marked as
    // failed but goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed here so that callers can overwrite or copy a finished file that no connection holds.
    sqlite3_close(db);
}

// An interface language whose second use ends the process on the spot: the start
// branches ask for it right after their first flags are written.
class DyingLanguage : public ILanguageSetting {
public:
    // The first call answers normally, the second ends the process. _exit runs no destructors, so
    // the store is never closed in an orderly way, much like a killed app.
    EnumLanguageSetting GetLanguage() override
    {
        if (++_calls > 1) {
            ::_exit(0);
        }
        return EnumLanguageSetting::English;
    }
    void ChangeLanguage(EnumLanguageSetting) override {}

private:
    int _calls = 0;
};

} // namespace

class SQLiteDefaultTest : public StoreFixture {};

TEST_F(SQLiteDefaultTest, FreshInstallCreatesTheFolderTablesAndDefaults)
{
    ASSERT_FALSE(fs::exists(dir / "database"));
    SQLiteDefault::Initialize();
    EXPECT_EQ(SQLiteDefault::mainDb(), dir / "database" / "main.db");
    EXPECT_TRUE(fs::exists(dir / "database" / "main.db"));

    std::vector<std::string> tables;
    // The rowid order of the schema is the order of creation here, so the list below fixes that
    // order too. SQLite's own tables, such as the one for autoincrement, are filtered out.
    SQLiteDefault::db()->ForEachRow("select name from sqlite_master where type='table' and name not like 'sqlite%' "
                                    "order by rowid",
        {}, [&](const SQLiteRow& row) {
            tables.push_back(row.Value(0).AsText());
            return true;
        });
    EXPECT_EQ(tables,
        (std::vector<std::string>{"SettingTable", "UserTable", "ScoreTable", "SessionTable", "SessionAnimTable",
            "SessionStreakTable", "KeyValueTable", "SessionTotalTable"}));

    const std::pair<const char*, const char*> settings[] = {{"initialize", "True"}, {"language", "En"}, {"nlevel", "2"},
        {"duration", "30"}, {"interval", "2.0"}, {"remind_hour", "7"}, {"remind_minute", "0"}, {"show_help", "False"},
        {"inputted_nickname_done", "False"}, {"enable_sfx", "True"}, {"enable_correction", "True"}, {"sfx_volume", "1"},
        {"additional_counter", "7"}, {"migration_prefs_to_sqlite", "<none>"}};
    for (const auto& [name, value] : settings) {
        EXPECT_EQ(Setting(name), value) << name;
    }
    EXPECT_EQ(KeyValue(KeyName::ResultCount), "1");
    EXPECT_EQ(KeyValue(KeyName::RemindNotificationHomeSubsequent), "0");
    EXPECT_EQ(KeyValue(KeyName::Complete1), "False");
    EXPECT_EQ(KeyValue(KeyName::FirstPlay), "False");
    EXPECT_EQ(KeyValue(KeyName::RemindNotificationStatus), "NotInitialize");

    auto user = SQLiteDefault::db()->FindFirst<TableUser>({{"Id", 1}});
    ASSERT_TRUE(user);
    EXPECT_EQ(user->DocumentId, "");
    // A fresh user row holds the label itself, not an empty nickname.
    EXPECT_EQ(user->Nickname, LocalizeManager::GetText(EnumLocalizeName::LABEL_NICKNAME_ANONYMOUS));
    // Both dates have to come from a single reading of the clock, or they could differ by some
    // ticks.
    EXPECT_EQ(user->CreatedAt, user->UpdatedAt);
    EXPECT_EQ(Count("ScoreTable") + Count("SessionTable") + Count("SessionAnimTable"), 0);
}

TEST_F(SQLiteDefaultTest, RefreshInstantsAreSeededFromTodayByLocalTime)
{
    DateTime::SetNowForTests(DateTime(2024, 1, 10, 15, 30, 0)); // a Wednesday
    SQLiteDefault::Initialize();
    // Dates are kept in the key-value table as decimal tick counts. The server time starts at
    // today's midnight, the daily refresh at the last second of today, and the weekly one at the
    // last second of Sunday the 14th.
    EXPECT_EQ(KeyValue(KeyName::ServerTime), std::to_string(DateTime(2024, 1, 10).Ticks()));
    EXPECT_EQ(KeyValue(KeyName::RefreshDaily), std::to_string(DateTime(2024, 1, 10, 23, 59, 59).Ticks()));
    EXPECT_EQ(KeyValue(KeyName::RefreshWeekly), std::to_string(DateTime(2024, 1, 14, 23, 59, 59).Ticks()));
}

TEST_F(SQLiteDefaultTest, TheLetterLanguageFollowsTheInterfaceLanguage)
{
    // Only Japanese leads to "Jp" here; a Chinese interface starts with "En", although the import
    // below knows a "Cn".
    struct Case {
        EnumLanguageSetting interface;
        const char* language;
    } cases[] = {{EnumLanguageSetting::English, "En"}, {EnumLanguageSetting::Japanese, "Jp"},
        {EnumLanguageSetting::Chinese, "En"}};
    std::vector<std::string> nicknames;
    for (const auto& c : cases) {
        // A folder per case makes each Initialize a fresh install; in a shared one the second case
        // would find the first one's rows.
        TempDir own;
        Paths::SetPersistentDataPath(own.Path());
        Restart();
        SetInterfaceLanguage(c.interface);
        SQLiteDefault::Initialize();
        EXPECT_EQ(Setting("language"), c.language);
        nicknames.push_back(SQLiteDefault::db()->FindFirst<TableUser>({{"Id", 1}})->Nickname);
        EXPECT_EQ(nicknames.back(), LocalizeManager::GetText(EnumLocalizeName::LABEL_NICKNAME_ANONYMOUS));
        // The open file lies in the folder that goes out of scope at the end of this round.
        SQLiteDefault::CloseForTests();
    }
    // The label itself is stored, in the language of the install.
    EXPECT_NE(nicknames[0], nicknames[1]);
}

TEST_F(SQLiteDefaultTest, ALaterStartKeepsRowsAndAddsOnlyMissingColumns)
{
    SQLiteDefault::Initialize();
    TableSetting::Update("nlevel", "5");
    // "X" is a value no step writes, so it survives only if the step that sets first_play is not
    // run again.
    SQLiteDefault::db()->Execute("update KeyValueTable set Value='X' where Key='first_play'");
    // Takes the store back to a layout without this column; the next start has to add it while
    // keeping the rows.
    SQLiteDefault::db()->Execute("alter table ScoreTable drop column Interval");
    Restart();
    SQLiteDefault::Initialize();
    EXPECT_EQ(Setting("nlevel"), "5");
    EXPECT_EQ(KeyValue(KeyName::FirstPlay), "X"); // counter 7: no step runs again
    EXPECT_EQ(Count("UserTable"), 1);
    EXPECT_EQ(SQLiteDefault::db()->ExecuteScalar(
                  "select count(*) from pragma_table_info('ScoreTable') where name='Interval'"),
        1);
}

// A returning player's store whose layout is current starts without making it again,
// so a store lacking any one piece of it, however small, must still be told apart and
// mended, its rows kept.
TEST_F(SQLiteDefaultTest, AStoreLackingAnyOnePieceOfTheLayoutHasItMadeAgain)
{
    // Each table's columns as a set (a column added again comes last), each index and
    // trigger by name and statement.
    const auto layout = [] {
        std::vector<std::string> objects;
        SQLiteDefault::db()->ForEachRow(
            "select m.type, m.name, coalesce(m.sql, ''), (select group_concat(name) from"
            " (select name from pragma_table_info(m.name) order by name)) from sqlite_schema m order by 1, 2",
            {}, [&](const SQLiteRow& row) {
                const auto type = row.Value(0).AsText();
                objects.push_back(type + " " + row.Value(1).AsText() + ": " +
                    (type == "table" ? row.Value(3).AsText() : row.Value(2).AsText()));
                return true;
            });
        return objects;
    };
    const char* breaks[] = {
        "", // a current store
        "alter table UserTable drop column Nickname", "drop table SessionAnimTable",
        "drop index KeyValueTable_Key", // a unique column's
        "drop index ScoreTable_Score", // one of the history's
        "drop trigger SessionTable_Total_Update", "drop table SessionTotalTable",
        "delete from SessionTotalTable", // filled again from the rows
    };
    for (const char* sql : breaks) {
        SCOPED_TRACE(sql);
        TempDir own;
        Paths::SetPersistentDataPath(own.Path());
        Restart();
        SQLiteDefault::Initialize();
        TableSetting::Update("nlevel", "5");
        // One row with a count of 3, so that the total checked at the end has something to be
        // refilled from.
        SQLiteDefault::db()->Execute(
            "insert into SessionTable (Session, CreatedAtDate) values (3, ?)", {DateTime(2024, 1, 10)});
        const auto made = layout();
        if (*sql) {
            SQLiteDefault::db()->Execute(sql);
            // Makes sure the statement really broke something. Emptying the total table leaves the
            // layout as it was, so that case is recognised by its row count.
            ASSERT_TRUE(layout() != made || Count("SessionTotalTable") == 0);
        }
        Restart();
        SQLiteDefault::Initialize();
        EXPECT_EQ(layout(), made);
        EXPECT_EQ(Setting("nlevel"), "5");
        // Whether the total was kept, rebuilt with its table or filled again, it must match the
        // one stored row.
        EXPECT_EQ(TableSession::ReadAll().Session, 3);
        // Mending a layout is an ordinary start and must not be reported as an error.
        EXPECT_TRUE(log.Errors().empty());
        SQLiteDefault::CloseForTests();
    }
}

// A store from before the history's indexes opens with its rows as they were and gains
// them; each history read then finds its rows through one instead of reading the table.
TEST_F(SQLiteDefaultTest, AStoreWithoutTheHistoryIndexesGainsThemAndTheReadsUseThem)
{
    SQLiteDefault::Initialize();
    auto* db = SQLiteDefault::db();
    const auto indexes = [&] {
        // SQLite's automatic indexes have no SQL text and cannot be dropped, so only those made by
        // a statement are counted.
        return db->ExecuteScalar("select count(*) from sqlite_schema where type='index' and sql is not null");
    };
    const std::int64_t made = indexes();
    EXPECT_GE(made, 4);
    std::vector<std::string> names;
    // The names are collected first and dropped afterwards, because SQLite refuses to drop an
    // index while a statement is still being read.
    db->ForEachRow(
        "select name from sqlite_schema where type='index' and sql is not null", {}, [&](const SQLiteRow& row) {
            names.push_back(row.Value(0).AsText());
            return true;
        });
    for (const auto& name : names) {
        db->Execute("drop index " + SQLiteConnection::Quote(name));
    }
    db->Execute("insert into ScoreTable (Score, CreatedAtDate) values (150, ?), (240, ?)",
        {DateTime(2024, 1, 10), DateTime(2024, 1, 10)});
    db->Execute("insert into SessionTable (Session, CreatedAtDate) values (2, ?)", {DateTime(2024, 1, 10)});
    Restart();

    SQLiteDefault::Initialize();
    // Fetched again, since the pointer from before the restart belongs to the earlier opening of
    // the store.
    db = SQLiteDefault::db();
    EXPECT_EQ(indexes(), made);
    EXPECT_EQ(TableScore::Read(PeriodType::Daily, DateTime(2024, 1, 10))->Score, 240);
    EXPECT_EQ(TableSession::Read(PeriodType::Weekly, DateTime(2024, 1, 10)).Session, 2);
    const char* reads[] = {
        "SELECT * FROM ScoreTable WHERE CreatedAtDate=? ORDER BY Score DESC LIMIT 1",
        "SELECT * FROM ScoreTable WHERE CreatedAtDate>=? AND CreatedAtDate<=? ORDER BY Score DESC LIMIT 1",
        "SELECT * FROM ScoreTable ORDER BY Score DESC LIMIT 1",
        "SELECT sum(Session) FROM SessionTable WHERE CreatedAtDate>=? AND CreatedAtDate<=?",
        "SELECT * FROM SessionTable WHERE CreatedAtDate=?",
        "SELECT * FROM SessionStreakTable WHERE CurrentDate=?",
    };
    for (const char* sql : reads) {
        std::string plan;
        // One value for each placeholder, so a statement with two gets two. The values do not
        // matter, as only the plan is asked for and no row is looked up.
        std::vector<SQLiteValue> params(std::count(sql, sql + std::strlen(sql), '?'), SQLiteValue(0));
        db->ForEachRow(std::string("explain query plan ") + sql, params, [&](const SQLiteRow& row) {
            // Field 3 of a plan row is its readable text. A use of an index contains "INDEX",
            // while a read of the whole table is given as a plain scan.
            plan += row.Value(3).AsText() + "; ";
            return true;
        });
        EXPECT_NE(plan.find("INDEX"), std::string::npos) << sql << ": " << plan;
    }
}

TEST_F(SQLiteDefaultTest, AnEarlierCounterRunsOnlyTheLaterSteps)
{
    SQLiteDefault::Initialize();
    auto& db = *SQLiteDefault::db();
    // Puts the store back to where step 5 was the last one done. The edits after it mark values
    // that earlier steps set, which must stay, and ones that later steps set, which must change.
    db.Execute("update SettingTable set Value='5' where Name='additional_counter'");
    db.Execute("update SettingTable set Value='False' where Name='enable_sfx'");
    db.Execute("update KeyValueTable set Value='123' where Key='server_time'");
    db.Execute("update KeyValueTable set Value='637000000000000000' where Key='first_play'");
    db.Insert(TableSession{0, 4, DateTime(2024, 1, 3)});
    db.Insert(TableSession{0, 3, DateTime(2024, 1, 4)});
    Restart();
    SQLiteDefault::Initialize();
    EXPECT_EQ(Setting("additional_counter"), "7");
    // enable_sfx and server_time belong to steps already done, so their edited values stay.
    // first_play is written again by a later step.
    EXPECT_EQ(Setting("enable_sfx"), "False");
    EXPECT_EQ(KeyValue(KeyName::ServerTime), "123");
    EXPECT_EQ(KeyValue(KeyName::FirstPlay), "False");
    // This later step takes the sessions stored so far: 4 + 3 = 7. On a fresh install the same
    // value is 0.
    EXPECT_EQ(KeyValue(KeyName::RemindNotificationHomeSubsequent), "7");
}

TEST_F(SQLiteDefaultTest, AnOlderInstallIsImportedOnce)
{
    DateTime::SetNowForTests(DateTime(2024, 1, 10, 15, 0, 0)); // a Wednesday
    // The older store is a flat set of keys. Session counts sit under the bare period, scores
    // under "date__" plus the period, in the formats that PeriodCreator and KeyCreator produce.
    // With today set to 2024-01-10, the week key must be the one from the 8th to the 14th.
    DevicePrefs::SetString("key_user_id", "doc-1");
    DevicePrefs::SetString("key_user_nickname", "Mika");
    DevicePrefs::SetInt("key_level", 4);
    DevicePrefs::SetFloat("key_interval", 2.5f);
    DevicePrefs::SetInt("KEY_IS_WATCHED_TUTORIAL_VIDEO", 1);
    DevicePrefs::SetInt("all", 10);
    DevicePrefs::SetInt("2024-01-08_2024-01-14", 3);
    DevicePrefs::SetInt("2024-01-10", 2);
    DevicePrefs::SetInt("2024-01-10_done_anim_-1", 1);
    DevicePrefs::SetFloat("date__all", 300);
    DevicePrefs::SetFloat("date__2024-01-08_2024-01-14", 200);
    DevicePrefs::SetFloat("date__2024-01-10", 150);
    DevicePrefs::SetInt("result_count", 9);

    SQLiteDefault::Initialize();
    auto user = SQLiteDefault::db()->FindFirst<TableUser>({{"Id", 1}});
    EXPECT_EQ(user->DocumentId, "doc-1");
    EXPECT_EQ(user->Nickname, "Mika");
    EXPECT_EQ(user->CreatedAt, DateTime(2024, 1, 10, 15, 0, 0));
    const std::pair<const char*, const char*> settings[] = {{"migration_prefs_to_sqlite", "True"},
        {"initialize", "True"}, {"language", "En"}, {"nlevel", "4"}, {"duration", "30"}, {"interval", "2.5"},
        {"remind_hour", "7"}, {"remind_minute", "0"}, {"show_help", "True"}, {"inputted_nickname_done", "True"},
        {"additional_counter", "7"}};
    for (const auto& [name, value] : settings) {
        EXPECT_EQ(Setting(name), value) << name;
    }
    EXPECT_EQ(KeyValue(KeyName::ResultCount), "9");
    // All imported sessions together: 10 + 3 + 2 = 15.
    EXPECT_EQ(KeyValue(KeyName::RemindNotificationHomeSubsequent), "15");

    // Each of the old counts becomes a row on a day of its own: the all-time count in the week
    // before, the week's count on the day before today, and today's count on today.
    auto sessions = SQLiteDefault::db()->Query<TableSession>("select * from SessionTable order by CreatedAtDate");
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].CreatedAtDate, DateTime(2024, 1, 2));
    EXPECT_EQ(sessions[0].Session, 10);
    EXPECT_EQ(sessions[1].CreatedAtDate, DateTime(2024, 1, 9));
    EXPECT_EQ(sessions[1].Session, 3);
    EXPECT_EQ(sessions[2].CreatedAtDate, DateTime(2024, 1, 10));
    // The rows of the 9th and 10th fall into this week, 3 + 2 = 5; the one of the 2nd only adds to
    // the all-time 15.
    EXPECT_EQ(TableSession::Read(PeriodType::Weekly, DateTime::Now()).Session, 5);
    EXPECT_EQ(TableSession::Read(PeriodType::AllTime, DateTime::Now()).Session, 15);
    // Scores are not added up. 300, 200 and 150 are placed so that each period finds its own as
    // the best.
    EXPECT_EQ(TableScore::Read(PeriodType::AllTime, DateTime::Now())->Score, 300);
    EXPECT_EQ(TableScore::Read(PeriodType::Weekly, DateTime::Now())->Score, 200);
    EXPECT_EQ(TableScore::Read(PeriodType::Daily, DateTime::Now())->Score, 150);
    EXPECT_EQ(TableSessionAnim::Read(DateTime::Now(), SessionLevel::Default).Anim, "True");

    // The test removes none of the old preferences, so row counts that stay the same show that the
    // import is not repeated.
    Restart();
    SQLiteDefault::Initialize();
    EXPECT_EQ(Count("SessionTable"), 3);
    EXPECT_EQ(Count("ScoreTable"), 3);
    EXPECT_EQ(Count("UserTable"), 1);
}

TEST_F(SQLiteDefaultTest, ImportMapsTheLetterLanguageNumber)
{
    // A stored number decides over the interface language: 0 gives "Jp" even with English. An
    // unknown number such as 7 is kept as text. Without a number, the interface language decides
    // as on a fresh install. The cases without a number come first, so no earlier case has stored
    // one.
    struct Case {
        EnumLanguageSetting interface;
        int stored; // -1: no key
        const char* language;
    } cases[] = {{EnumLanguageSetting::Japanese, -1, "Jp"}, {EnumLanguageSetting::Chinese, -1, "En"},
        {EnumLanguageSetting::English, 0, "Jp"}, {EnumLanguageSetting::English, 2, "Cn"},
        {EnumLanguageSetting::English, 7, "7"}};
    for (const auto& c : cases) {
        TempDir own;
        Paths::SetPersistentDataPath(own.Path());
        Restart();
        SetInterfaceLanguage(c.interface);
        DevicePrefs::SetString("key_user_id", "doc");
        if (c.stored >= 0) {
            DevicePrefs::SetInt("key_sound_type", c.stored);
        }
        SQLiteDefault::Initialize();
        EXPECT_EQ(Setting("language"), c.language) << c.stored;
        SQLiteDefault::CloseForTests();
    }
}

TEST_F(SQLiteDefaultTest, AnOlderInstallWithoutAUserIdStartsFresh)
{
    // An empty user id does not count as an older install, so the level of 6 is ignored and the
    // default of 2 is used.
    DevicePrefs::SetString("key_user_id", "");
    DevicePrefs::SetInt("key_level", 6);
    DevicePrefs::SetInt("result_count", 4);
    SQLiteDefault::Initialize();
    EXPECT_EQ(Setting("migration_prefs_to_sqlite"), "<none>");
    EXPECT_EQ(Setting("nlevel"), "2");
    EXPECT_EQ(Setting("inputted_nickname_done"), "False");
    EXPECT_EQ(KeyValue(KeyName::ResultCount), "4"); // read at every run of its step
}

TEST_F(SQLiteDefaultTest, TheStaticCopyIsFreshAtEveryStartAndReadsWaitForIt)
{
    // A copy left by an earlier start, with a maximum of 99 that the packaged file does not have.
    MakeDatabase(dir / "database" / "main_static.db",
        "create table SettingTable(Name varchar primary key, Value varchar);"
        "insert into SettingTable values('nlevel_maximum', '99');");
    SQLiteDefault::Initialize();
    EXPECT_EQ(SQLiteDefault::dbStatic(), nullptr);
    // Until the new copy is in place a read gives 0. Getting 99 would mean that the leftover copy
    // had been opened.
    EXPECT_EQ(TableSetting::ReadStatic(TableSetting::MAX_NLEVEL, "").ChangeTypeValue<int>(), 0);
    ASSERT_TRUE(WaitForStaticCopy());
    EXPECT_EQ(TableSetting::ReadStatic(TableSetting::MIN_NLEVEL, "").ChangeTypeValue<int>(), 1);
    EXPECT_EQ(TableSetting::ReadStatic(TableSetting::MAX_NLEVEL, "").ChangeTypeValue<int>(), 8);
    // The leftover must be replaced as a whole, so the copy has to equal the packaged file byte
    // for byte.
    EXPECT_EQ(Resources::ReadFile(SQLiteDefault::mainDbStatic()),
        Resources::ReadFile(SQLiteDefault::mainDbStaticStreaming()));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SQLiteDefaultTest, WithoutAUsablePackagedFileTheBoundsReadZero)
{
    // First no packaged file at all, then one that is not a database. Both must end in the same
    // state.
    const char* packaged[] = {nullptr, "not a database at all, just text"};
    for (const char* bytes : packaged) {
        TempDir own;
        TempDir package;
        Paths::SetPersistentDataPath(own.Path());
        Paths::SetPackagedDataPath(package.Path());
        if (bytes) {
            WriteFile(package / "database/main_static.db", bytes);
        }
        Restart();
        LogCapture captured;
        SQLiteDefault::Initialize();
        ASSERT_TRUE(FrameLoop::RunUntil([&] { return captured.Errors().size() > 0; }, 600));
        // Runs on for a while after the first error, so that a repeated attempt or a second
        // message would be caught by the count below.
        FrameLoop::RunFor(0.5);
        ASSERT_EQ(captured.Errors().size(), 1u);
        EXPECT_NE(captured.Errors()[0].find("static database"), std::string::npos) << captured.Errors()[0];
        EXPECT_EQ(SQLiteDefault::dbStatic(), nullptr);
        EXPECT_EQ(TableSetting::ReadStatic(TableSetting::MIN_NLEVEL, "").ChangeTypeValue<int>(), 0);
        EXPECT_EQ(TableSetting::ReadStatic(TableSetting::MAX_NLEVEL, "").ChangeTypeValue<int>(), 0);
        // The main store does not depend on the static one and keeps working.
        EXPECT_EQ(TableSetting::Read(TableSetting::NLEVEL, "").Value, "2");
        SQLiteDefault::CloseForTests();
    }
}

TEST_F(SQLiteDefaultTest, ADamagedStoreIsMovedAsideAndAFreshOneStarts)
{
    // The first kind of damage is no database at all. The second still has a valid beginning, so
    // it can only be noticed by reading further into the file.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"not a database", [](const fs::path& db) { WriteFile(db, std::string(5000, 'x')); }},
        {"damaged pages",
            [](const fs::path& db) {
                MakeDatabase(db,
                    "create table SettingTable(Name varchar primary key, Value varchar);"
                    "with recursive n(i) as (select 1 union all select i+1 from n where i<2000) "
                    "insert into SettingTable select 'name' || i, hex(randomblob(40)) from n;");
                std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
                // With pages of 4096 bytes this skips the first three and overwrites the next
                // four, bytes 12288 to 28671. The header and the schema on the first page stay
                // readable. Opening for both input and output keeps the rest of the file.
                f.seekp(4096 * 3);
                f << std::string(4096 * 4, '\x5a');
            }},
    };
    for (const auto& c : cases) {
        TempDir own;
        Paths::SetPersistentDataPath(own.Path());
        Restart();
        const fs::path db = own / "database" / "main.db";
        c.damage(db);
        // Read before the start, to show later that the file set aside is the damaged one, byte
        // for byte.
        const std::string original = Resources::ReadFile(db);
        LogCapture captured;

        SQLiteDefault::Initialize();
        EXPECT_EQ(Setting("nlevel"), "2") << c.name;
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(own / "database")) {
            if (entry.path().filename().string().starts_with("main.db.damaged-")) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(Resources::ReadFile(aside[0]), original) << c.name;
        // Exactly one message, naming both the store and the place it was moved to, so that the
        // data can still be found.
        ASSERT_EQ(captured.Errors().size(), 1u) << c.name;
        EXPECT_NE(captured.Errors()[0].find(db.string()), std::string::npos);
        EXPECT_NE(captured.Errors()[0].find(aside[0].string()), std::string::npos);
        SQLiteDefault::CloseForTests();
    }
}

TEST_F(SQLiteDefaultTest, ADamagedStoreLeavesNothingOfItselfInTheFreshOne)
{
    // Its write-ahead log must not be replayed into the fresh file of the same name.
    const fs::path db = dir / "database" / "main.db";
    TempDir scratch;
    MakeDatabase(scratch / "w.db",
        "create table Filler(a);"
        "with recursive n(i) as (select 1 union all select i+1 from n where i<2000) "
        "insert into Filler select hex(randomblob(40)) from n;");
    // This connection stays open during the copying: closing the last one would write the log into
    // the database and delete it.
    sqlite3* live = nullptr;
    ASSERT_EQ(sqlite3_open((scratch / "w.db").c_str(), &live), SQLITE_OK);
    // Without automatic checkpoints, Leftover exists only in the log. Should it turn up in the new
    // store, the log was replayed.
    ASSERT_EQ(sqlite3_exec(live,
                  "pragma journal_mode=WAL; pragma wal_autocheckpoint=0;"
                  "create table Leftover(a); insert into Leftover values(1);",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    fs::create_directories(db.parent_path());
    fs::copy_file(scratch / "w.db", db);
    fs::copy_file(scratch / "w.db-wal", fs::path(db.string() + "-wal"));
    sqlite3_close(live);
    {
        // Damage the old table's pages, which the log does not hold.
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 * 3);
        f << std::string(4096 * 4, '\x5a');
    }

    SQLiteDefault::Initialize();
    EXPECT_EQ(SQLiteDefault::db()->ExecuteScalar("select count(*) from sqlite_master where name='Leftover'"), 0);
    EXPECT_EQ(Setting("nlevel"), "2");
    // The fresh store may well have a log of its own under the same name; it just must not contain
    // the old one's content.
    EXPECT_FALSE(fs::exists(fs::path(db.string() + "-wal")) &&
        Resources::ReadFile(fs::path(db.string() + "-wal")).find("Leftover") != std::string::npos);
}

TEST_F(SQLiteDefaultTest, AFailedSetUpFailsEveryLaterUseToo)
{
    // A plain file with the folder's name makes creating the folder fail.
    WriteFile(dir / "database", "a file where the folder should be");
    EXPECT_THROW(SQLiteDefault::Initialize(), std::exception);
    // The failure must repeat instead of handing out a store that was never set up.
    EXPECT_THROW(SQLiteDefault::db(), std::exception);
}

TEST_F(SQLiteDefaultTest, AStartKilledMidwayIsDoneInFullAtTheNextStart)
{
    struct Case {
        const char* name;
        bool olderInstall;
        const char* nlevel;
        std::int64_t sessionRows;
        // Held by the case and not by a loop, because the second loop opens the same folder the
        // killed child wrote to.
        TempDir dir;
    } cases[] = {{"fresh install", false, "2", 0, {}}, {"import", true, "4", 3, {}}};
    // Every start is killed before this process opens a store of its own, so no
    // worker thread of the store is copied into a child mid-step.
    for (auto& c : cases) {
        Paths::SetPersistentDataPath(c.dir.Path());
        Restart();
        if (c.olderInstall) {
            DevicePrefs::SetString("key_user_id", "doc-1");
            DevicePrefs::SetInt("key_level", 4);
            DevicePrefs::SetInt("all", 10);
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Replaced in the child only; the parent keeps its own language for the second loop.
            LocalizeManager::SetNowSetting(std::make_shared<DyingLanguage>());
            try {
                // Expected never to return. If it finishes or throws, the child leaves with 3, and
                // _exit keeps it from running on into the parent's remaining tests.
                SQLiteDefault::Initialize();
            } catch (...) {}
            ::_exit(3); // the language was never asked for a second time
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Status 0 can only come from DyingLanguage, so it proves that the start was cut off at
        // the intended point.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    }
    for (auto& c : cases) {
        Paths::SetPersistentDataPath(c.dir.Path());
        Restart();
        SQLiteDefault::Initialize();
        // The second start must finish what was begun: the counter reaches 7 and there is one
        // user, not two. The import has its three session rows even though only the all-time count
        // was stored.
        EXPECT_EQ(Setting("nlevel"), c.nlevel) << c.name;
        EXPECT_EQ(Setting("additional_counter"), "7") << c.name;
        EXPECT_EQ(Count("UserTable"), 1) << c.name;
        EXPECT_EQ(Count("SessionTable"), c.sessionRows) << c.name;
        SQLiteDefault::CloseForTests();
    }
}

TEST_F(SQLiteDefaultTest, AnInitializeFlagEditedToFalseStartsWithoutDoublingTheDefaults)
{
    SQLiteDefault::Initialize();
    TableSetting::Update("nlevel", "5");
    // Leaves a gap that the repeated start has to fill, next to an edited nlevel that it must not
    // overwrite.
    SQLiteDefault::db()->Execute("delete from SettingTable where Name='show_help'");
    SQLiteDefault::db()->Execute("update SettingTable set Value='False' where Name='initialize'");
    Restart();
    // The first-start branch runs again on a store that already has its rows, so defaults may only
    // go in where a name is missing.
    ASSERT_NO_THROW(SQLiteDefault::Initialize());
    EXPECT_EQ(Setting("initialize"), "True");
    EXPECT_EQ(Setting("nlevel"), "5");
    EXPECT_EQ(Setting("show_help"), "False");
    EXPECT_EQ(Count("UserTable"), 1);
}
