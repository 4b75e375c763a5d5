#include "data/SQLiteDefault.h"

#include <sqlite3.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "data/DateTimeExtensions.h"
#include "data/KeyCreator.h"
#include "data/KeyNameExtension.h"
#include "data/PeriodCreator.h"
#include "data/SQLiteSchema.h"
#include "data/TableKeyValue.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSessionAnim.h"
#include "data/TableSessionStreak.h"
#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "data/ValueText.h"
#include "localisation/LocalizeManager.h"
#include "platform/core/Async.h"
#include "platform/core/DamagedFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/prefs/DevicePrefs.h"

namespace fs = std::filesystem;

namespace {

struct StoreState {
    bool started = false;
    std::exception_ptr failure;
    // Bumped by CloseForTests, so a copy still running for an earlier store
    // does not open its file into the next one.
    unsigned generation = 0;
    fs::path dbFolder;
    fs::path mainDb;
    fs::path mainDbStatic;
    fs::path mainDbStaticStreaming;
    std::unique_ptr<SQLiteConnection> db;
    std::unique_ptr<SQLiteConnection> dbStatic;
};

StoreState& S()
{
    static StoreState state;
    return state;
}

SQLiteConnection& Main() { return *S().db; }

std::optional<TableSetting> FindSetting(const std::string& name)
{
    return Main().FindFirst<TableSetting>({{"Name", name}});
}

void InsertSetting(const std::string& name, const std::string& value) { Main().Insert(TableSetting{name, value}); }

void InsertMissingSetting(const std::string& name, const std::string& value)
{
    if (!FindSetting(name)) {
        InsertSetting(name, value);
    }
}

void ReplaceSetting(const std::string& name, const std::string& value)
{
    Main().InsertOrReplace(TableSetting{name, value});
}

void ReplaceKeyValue(KeyName key, const std::string& value)
{
    Main().InsertOrReplace(TableKeyValue{KeyNameExtension::ToKeyName(key), value});
}

int InterfaceLanguageNumber() { return static_cast<int>(LocalizeManager::GetNowSetting()); }

// The tables that grow by the day for as long as the game is played.
bool IsHistoryTable(const std::string& name)
{
    return name == "ScoreTable" || name == "SessionTable" || name == "SessionAnimTable" || name == "SessionStreakTable";
}

// The first row of "pragma quick_check" is "ok" for a sound part of the file.
void CheckTable(SQLiteConnection& connection, const std::string& table)
{
    std::string verdict;
    // Named as the main file's: unnamed, the check would open the empty temporary
    // database as well, for nothing.
    const auto sql = "pragma main.quick_check(" + SQLiteConnection::Quote(table) + ")";
    connection.ForEachRow(sql, {}, [&](const SQLiteRow& row) {
        verdict = row.Value(0).AsText();
        return false;
    });
    if (verdict != "ok") {
        throw SQLiteException(SQLITE_CORRUPT, verdict.empty() ? "no verdict from the integrity check" : verdict);
    }
}

// Every page of the history would make the start grow with the years played, so the
// check reads the schema and every other table whole, a cost that stays the same;
// damage inside the history shows when it is read. The schema read comes back, for the
// set-up to tell whether the layout is current.
SQLiteSchema CheckIntact(SQLiteConnection& connection)
{
    auto schema = connection.ReadSchema();
    for (const auto& table : schema.tables) {
        if (!IsHistoryTable(table)) {
            CheckTable(connection, table);
        }
    }
    return schema;
}

// The tables of the records, in the order they are made.
template <class... R>
struct Records {
    static void Create(SQLiteConnection& connection) { (connection.CreateTable<R>(), ...); }
    static bool HeldBy(SQLiteConnection& connection, const SQLiteSchema& schema)
    {
        return (connection.HoldsTable<R>(schema) && ...);
    }
};
using StoreRecords =
    Records<TableSetting, TableUser, TableScore, TableSession, TableSessionAnim, TableSessionStreak, TableKeyValue>;

// An index or trigger: its name, and what follows the name in its CREATE statement.
struct SchemaObject {
    const char* name;
    const char* definition;
};

// The reads of the history by day, week and all time, and the streak of a day, find
// their rows through these instead of reading whole tables. Indexes leave the tables
// as they were, so a store from before reads the same and gains them at its next start.
constexpr SchemaObject HISTORY_INDEXES[] = {
    {"ScoreTable_CreatedAtDate_Score", "on ScoreTable (CreatedAtDate, Score)"},
    {"ScoreTable_Score", "on ScoreTable (Score)"},
    {"SessionTable_CreatedAtDate_Session", "on SessionTable (CreatedAtDate, Session)"},
    {"SessionStreakTable_CurrentDate", "on SessionStreakTable (CurrentDate)"},
};

// The all-time number of sessions, kept up to date beside the rows by the store itself,
// so that reading it costs the same after years of play. A store from before gains the
// table at its next start, filled once from the rows it holds; every later insert,
// update or delete of a row moves it, whoever writes.
constexpr const char* SESSION_TOTAL_TABLE = "SessionTotalTable";
constexpr SchemaObject SESSION_TOTAL_TRIGGERS[] = {
    {"SessionTable_Total_Insert",
        "after insert on SessionTable"
        " begin update SessionTotalTable set Session = Session + coalesce(new.Session, 0); end"},
    {"SessionTable_Total_Update",
        "after update of Session on SessionTable begin update SessionTotalTable"
        " set Session = Session - coalesce(old.Session, 0) + coalesce(new.Session, 0); end"},
    {"SessionTable_Total_Delete",
        "after delete on SessionTable"
        " begin update SessionTotalTable set Session = Session - coalesce(old.Session, 0); end"},
};

void CreateSessionTotal(SQLiteConnection& connection)
{
    // The table and what moves it land together: a total that writes do not move drifts.
    connection.Execute("begin immediate");
    try {
        connection.Execute(std::string("create table if not exists ") + SESSION_TOTAL_TABLE +
            " (Id integer primary key check (Id = 1), Session integer not null)");
        for (const auto& trigger : SESSION_TOTAL_TRIGGERS) {
            connection.Execute(std::string("create trigger if not exists ") + trigger.name + " " + trigger.definition);
        }
        connection.Execute("commit");
    } catch (...) {
        try {
            connection.Execute("rollback");
        } catch (const std::exception&) {}
        throw;
    }
}

// Summed only when the total is missing: every start comes here, and the rows grow by
// the day. The look is the total's own read, which then stays prepared for the first
// time the total is shown; the set-up's transaction keeps it true until the insert.
void FillSessionTotal(SQLiteConnection& connection)
{
    bool present = false;
    connection.ForEachRow(TableSession::READ_ALL_SQL, {}, [&](const SQLiteRow&) {
        present = true;
        return false;
    });
    if (present) {
        return;
    }
    connection.Execute(std::string("insert into ") + SESSION_TOTAL_TABLE +
        " (Id, Session) select 1, coalesce(sum(Session), 0) from SessionTable");
}

// Whether making the layout would change nothing: every table with its columns, every
// index and trigger are there.
bool LayoutIsCurrent(SQLiteConnection& connection, const SQLiteSchema& schema)
{
    if (!StoreRecords::HeldBy(connection, schema) || !schema.tables.count(SESSION_TOTAL_TABLE)) {
        return false;
    }
    for (const auto& index : HISTORY_INDEXES) {
        if (!schema.indexes.count(index.name)) {
            return false;
        }
    }
    for (const auto& trigger : SESSION_TOTAL_TRIGGERS) {
        if (!schema.triggers.count(trigger.name)) {
            return false;
        }
    }
    return true;
}

// Makes what the layout lacks and keeps what is there, rows included.
void CreateLayout(SQLiteConnection& connection)
{
    StoreRecords::Create(connection);
    for (const auto& index : HISTORY_INDEXES) {
        connection.Execute(std::string("create index if not exists ") + index.name + " " + index.definition);
    }
    CreateSessionTotal(connection);
}

// A damaged store is kept for inspection, with its journal files, which must not
// be rolled into the fresh store that takes its name.
void MoveAside(const fs::path& file, const std::string& reason)
{
    auto aside = DamagedFile::MoveAside(file, {"-wal", "-shm", "-journal"});
    Log::Error("The database " + file.string() + " is damaged (" + reason + "); it was moved to " + aside.string() +
        " and a fresh store was started");
}

std::unique_ptr<SQLiteConnection> OpenMain(const fs::path& file, SQLiteSchema& schema)
{
    std::string reason;
    try {
        auto connection = std::make_unique<SQLiteConnection>(file, &SQLiteDefault::Mutex());
        schema = CheckIntact(*connection);
        return connection;
    } catch (const SQLiteException& e) {
        if (e.Code() != SQLITE_CORRUPT && e.Code() != SQLITE_NOTADB) {
            throw;
        }
        reason = e.what();
    }
    MoveAside(file, reason);
    auto connection = std::make_unique<SQLiteConnection>(file, &SQLiteDefault::Mutex());
    schema = CheckIntact(*connection);
    return connection;
}

} // namespace

std::recursive_mutex& SQLiteDefault::Mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

void SQLiteDefault::Initialize()
{
    std::lock_guard lock(Mutex());
    auto& s = S();
    if (!s.started) {
        SetUp();
    } else if (s.failure) {
        std::rethrow_exception(s.failure);
    }
}

SQLiteConnection* SQLiteDefault::db()
{
    std::lock_guard lock(Mutex());
    Initialize();
    return S().db.get();
}

SQLiteConnection* SQLiteDefault::dbStatic()
{
    std::lock_guard lock(Mutex());
    Initialize();
    return S().dbStatic.get();
}

fs::path SQLiteDefault::dbFolder()
{
    std::lock_guard lock(Mutex());
    return S().started ? S().dbFolder : Paths::PersistentDataPath() / "database";
}

fs::path SQLiteDefault::mainDb() { return dbFolder() / "main.db"; }
fs::path SQLiteDefault::mainDbStatic() { return dbFolder() / "main_static.db"; }

fs::path SQLiteDefault::mainDbStaticStreaming()
{
    std::lock_guard lock(Mutex());
    return S().started ? S().mainDbStaticStreaming : Paths::PackagedDataPath() / "database" / "main_static.db";
}

void SQLiteDefault::SetUp()
{
    auto& s = S();
    // Marked first: a use of the store from inside the set-up sees the connection
    // as far as it is open, and the set-up never runs twice.
    s.started = true;
    try {
        s.dbFolder = Paths::PersistentDataPath() / "database";
        s.mainDb = s.dbFolder / "main.db";
        s.mainDbStatic = s.dbFolder / "main_static.db";
        s.mainDbStaticStreaming = Paths::PackagedDataPath() / "database" / "main_static.db";
        fs::create_directories(s.dbFolder);

        SQLiteSchema schema;
        s.db = OpenMain(s.mainDb, schema);
        // The journal makes every write atomic, so a killed process leaves the last
        // committed state behind; WAL keeps the many small start-up writes cheap.
        s.db->Execute("pragma journal_mode=WAL");
        s.db->KeepWriteAheadLogFiles();
        s.db->Execute("pragma synchronous=NORMAL");
        // A replaced row is deleted first; with recursive triggers its delete is counted too.
        s.db->Execute("pragma recursive_triggers=on");

        // A returning player's store has its layout already, as the schema read tells,
        // and making it again would cost a statement for every table, index and trigger.
        if (!LayoutIsCurrent(*s.db, schema)) {
            CreateLayout(*s.db);
        }

        // The start branches test flags that they write first, so a start cut off
        // halfway would never finish its defaults or its import: all of it lands at
        // once or not at all.
        s.db->Execute("begin immediate");
        try {
            FillSessionTotal(*s.db);
            InitializeMainDb();
            s.db->Execute("commit");
        } catch (...) {
            try {
                s.db->Execute("rollback");
            } catch (const std::exception&) {}
            throw;
        }
    } catch (...) {
        s.failure = std::current_exception();
        s.db.reset();
        throw;
    }
    CopyStaticDatabase(s.generation).Forget();
}

Task<void> SQLiteDefault::CopyStaticDatabase(unsigned generation)
{
    fs::path target = mainDbStatic();
    std::unique_ptr<SQLiteConnection> connection;
    try {
        // The read, the write and the first read of the copy (its schema) all wait on
        // the disk, which the frames of the start must not: they run on workers, and
        // only the open connection comes back here.
        co_await Resources::CopyPackagedFileAsync("database/main_static.db", target);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("The static database could not be copied: ") + e.what());
    }
    bool current = false;
    {
        std::lock_guard lock(Mutex());
        current = generation == S().generation;
    }
    if (!current) {
        co_return;
    }
    auto open = [target] {
        auto opened = std::make_unique<SQLiteConnection>(target);
        // Opening succeeds on any file; reading its settings proves it is usable.
        opened->ExecuteScalar("SELECT count(*) FROM SettingTable");
        return opened;
    };
    try {
        connection = co_await Async::Run(std::move(open));
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("The static database could not be copied: ") + e.what());
    }
    std::lock_guard lock(Mutex());
    if (generation == S().generation) {
        S().dbStatic = std::move(connection);
    }
}

void SQLiteDefault::CloseForTests()
{
    std::lock_guard lock(Mutex());
    auto& s = S();
    s.dbStatic.reset();
    s.db.reset();
    s.started = false;
    s.failure = nullptr;
    ++s.generation;
    TableSetting::ClearCache();
    TableKeyValue::ClearCache();
}

void SQLiteDefault::InitializeMainDb()
{
    // Each flag is found by the statement the settings' cache reads with, which stays
    // prepared for the first reads after the set-up.
    auto imported = FindSetting(TableSetting::MIGRATION_PREFS_TO_SQLITE);
    if (!(imported && imported->ChangeTypeValue<bool>()) && !DevicePrefs::GetString("key_user_id", "").empty()) {
        InitializeExisting();
    }
    auto initialized = FindSetting(TableSetting::ORIGINAL_INITIALIZE);
    if (!(initialized && initialized->ChangeTypeValue<bool>())) {
        InitializeEmpty();
    }
    auto counterRow = FindSetting(INITIALIZE_COUNTER);
    int counter = counterRow ? counterRow->ChangeTypeValue<int>() : INITIALIZE_VERSION_DEFAULT;
    if (counter != INITIALIZE_VERSION_NEXT) {
        InitializeMainDb(counter, INITIALIZE_VERSION_NEXT);
    }
}

void SQLiteDefault::InitializeExisting()
{
    const DateTime now = DateTime::Now();
    const DateTime today = now.Date();

    TableUser user;
    user.DocumentId = DevicePrefs::GetString("key_user_id", "");
    user.Nickname = DevicePrefs::GetString("key_user_nickname", "");
    user.CreatedAt = now;
    user.UpdatedAt = now;
    Main().Insert(user);

    ReplaceSetting(TableSetting::MIGRATION_PREFS_TO_SQLITE, "True");
    ReplaceSetting(TableSetting::ORIGINAL_INITIALIZE, "True");

    int soundType = DevicePrefs::GetInt("key_sound_type", InterfaceLanguageNumber() % 2);
    InsertSetting(TableSetting::LANGUAGE, EnumToName(static_cast<Language>(soundType)));
    InsertSetting(TableSetting::NLEVEL, std::to_string(DevicePrefs::GetInt("key_level", 2)));
    InsertSetting(TableSetting::DURATION, std::to_string(DevicePrefs::GetInt("key_duration", 30)));
    InsertSetting(TableSetting::INTERVAL, ValueText::FromFloat(DevicePrefs::GetFloat("key_interval", 2)));
    InsertSetting(TableSetting::REMIND_HOUR, std::to_string(DevicePrefs::GetInt("key_reminder_hour", 7)));
    InsertSetting(TableSetting::REMIND_MINUTE, std::to_string(DevicePrefs::GetInt("key_reminder_minute", 0)));
    InsertSetting(
        TableSetting::SHOW_HELP, DevicePrefs::GetInt("KEY_IS_WATCHED_TUTORIAL_VIDEO", 0) != 0 ? "True" : "False");
    InsertSetting(TableSetting::INPUTTED_NICKNAME_DONE, "True");

    const DateTime allDate = now.AddDays(-8).Date();
    const DateTime weekDate = now.AddDays(-1).Date();
    const std::string allKey = PeriodCreator(now, PeriodType::AllTime);
    const std::string weekKey = PeriodCreator(now, PeriodType::Weekly);
    const std::string dayKey = PeriodCreator(now, PeriodType::Daily);

    const std::pair<std::string, DateTime> sessions[] = {{allKey, allDate}, {weekKey, weekDate}, {dayKey, today}};
    for (const auto& [key, date] : sessions) {
        TableSession session;
        session.Session = DevicePrefs::GetInt(key, 0);
        session.CreatedAtDate = date;
        Main().Insert(session);
    }

    Main().Insert(TableSessionAnim{today, EnumToName(SessionLevel::Default),
        DevicePrefs::GetInt(dayKey + "_done_anim_" + "-1", 0) != 0 ? "True" : "False"});

    const std::pair<const char*, DateTime> scores[] = {{"AllTime", allDate}, {"Weekly", weekDate}, {"Daily", today}};
    for (const auto& [type, date] : scores) {
        TableScore score;
        score.Score = DevicePrefs::GetFloat(KeyCreator::KeyDate(type, "date__", now), 0);
        score.CreatedAtDate = date;
        Main().Insert(score);
    }
}

void SQLiteDefault::InitializeEmpty()
{
    // A hand-edited "initialize" can read false over rows that exist: those are kept,
    // and only what is missing is written, so the start neither fails nor doubles them.
    const DateTime now = DateTime::Now();
    if (Main().ExecuteScalar("select count(*) from UserTable") == 0) {
        TableUser user;
        user.DocumentId = "";
        user.Nickname = LocalizeManager::GetText(EnumLocalizeName::LABEL_NICKNAME_ANONYMOUS);
        user.CreatedAt = now;
        user.UpdatedAt = now;
        Main().Insert(user);
    }

    ReplaceSetting(TableSetting::ORIGINAL_INITIALIZE, "True");
    InsertMissingSetting(TableSetting::LANGUAGE, EnumToName(static_cast<Language>(InterfaceLanguageNumber() % 2)));
    InsertMissingSetting(TableSetting::NLEVEL, "2");
    InsertMissingSetting(TableSetting::DURATION, "30");
    InsertMissingSetting(TableSetting::INTERVAL, "2.0");
    InsertMissingSetting(TableSetting::REMIND_HOUR, "7");
    InsertMissingSetting(TableSetting::REMIND_MINUTE, "0");
    InsertMissingSetting(TableSetting::SHOW_HELP, "False");
    InsertMissingSetting(TableSetting::INPUTTED_NICKNAME_DONE, "False");
}

void SQLiteDefault::InitializeMainDb(int counter, int next)
{
    for (int step = counter + 1; step <= next; ++step) {
        InitializeMainDb(step);
    }
    ReplaceSetting(INITIALIZE_COUNTER, std::to_string(next));
}

void SQLiteDefault::InitializeMainDb(int current)
{
    switch (current) {
    case 1: Initialize1(); break;
    case 2: Initialize2(); break;
    case 3:
    case 4: Initialize4(); break;
    case 5: Initialize5(); break;
    case 6: Initialize6(); break;
    case 7: Initialize7(); break;
    default: break;
    }
}

void SQLiteDefault::Initialize1()
{
    ReplaceSetting(TableSetting::ENABLE_SFX, "True");
    ReplaceSetting(TableSetting::ENABLE_CORRECTION, "True");
}

void SQLiteDefault::Initialize2() { ReplaceSetting(TableSetting::SFX_VOLUME, "1"); }

void SQLiteDefault::Initialize4()
{
    ReplaceKeyValue(KeyName::ResultCount, std::to_string(DevicePrefs::GetInt("result_count", 1)));
}

void SQLiteDefault::Initialize5()
{
    const DateTime now = DateTime::Now();
    const DateTime today = now.Date();
    ReplaceKeyValue(KeyName::ServerTime, std::to_string(today.Ticks()));
    ReplaceKeyValue(KeyName::RefreshDaily, std::to_string(today.AddDays(1).AddSeconds(-1).Ticks()));
    ReplaceKeyValue(KeyName::RefreshWeekly,
        std::to_string(DateTimeExtensions::GetEndDateOfTheWeek(now, DayOfWeek::Monday).Ticks()));
}

void SQLiteDefault::Initialize6()
{
    ReplaceKeyValue(KeyName::None, "None");
    ReplaceKeyValue(KeyName::FirstPlay, "False");
    ReplaceKeyValue(KeyName::KeyIsSendLeaderboard, "False");
    ReplaceKeyValue(KeyName::RemindNotificationStatus, "NotInitialize");
    ReplaceKeyValue(KeyName::RemindNotificationHomeFirst, "False");
    ReplaceKeyValue(KeyName::RemindNotificationHomeSubsequent,
        std::to_string(Main().ExecuteScalar("select sum(Session) from SessionTable")));
}

void SQLiteDefault::Initialize7() { ReplaceKeyValue(KeyName::Complete1, "False"); }
