// History reads and the store's set-up after 1, 10 and 30 years of daily play, beside
// the same SQL run on the same file by SQLite itself.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/DateTimeExtensions.h"
#include "data/SQLiteDefault.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeManager.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Rows are dated in whole days counted from here and ReadDay counts from the same day, so the
// stores and the reads are the same on each run, whatever today's date is.
const DateTime FIRST_DAY(1996, 1, 1);

// A new process's start on the folder: nothing open, nothing cached.
void StartOver(const fs::path& folder)
{
    // The order matters: the old store is closed and the queue drained while the path still names
    // the old folder, and the preferences are reloaded only once the new one is set.
    SQLiteDefault::CloseForTests();
    MainThreadQueue::Drain();
    Paths::SetPersistentDataPath(folder);
    DevicePrefs::Reload();
}

// Years of daily play: a session row, a goal-bubble row and five or six passed
// sessions a day, and a new streak every ten days. The read day lies in the last year.
struct Years {
    int years = 0;
    // Owning the folder makes Years move-only and keeps the database file on disk for as long as
    // the entry stays in Store's map.
    std::unique_ptr<TempDir> folder;
    // A year counts as 365 days here and in Store, so the day has rows on both sides. For one year
    // it is day 185 of 0 to 364, which is 4 July 1996.
    DateTime ReadDay() const { return FIRST_DAY.AddDays(years * 365 - 180); }
};

// Builds the database for a number of years once and hands the same one to each later call, so the
// benchmarks share it. The reference stays valid because a std::map does not move its entries.
// Callers run StartOver themselves, since another folder may be the current one by then.
const Years& Store(int years)
{
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        Log::SetStderr(false);
        MainThreadQueue::SetMainThread();
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSettingStub>(EnumLanguageSetting::English));
    }
    static std::map<int, Years> stores;
    auto it = stores.find(years);
    if (it != stores.end()) {
        return it->second;
    }
    Years y;
    y.years = years;
    y.folder = std::make_unique<TempDir>();
    StartOver(y.folder->Path());
    auto& db = *SQLiteDefault::db();
    const int days = years * 365;
    const std::string first = std::to_string(FIRST_DAY.Ticks());
    const std::string day = std::to_string(DateTime::TicksPerDay);
    // The caller appends the last i. Counting starts at 0, so `days - 1` gives one row a day: 0 to
    // 364 for one year, 365 rows.
    const std::string n = "with recursive n(i) as (select 0 union all select i+1 from n where i<";
    db.Execute("begin");
    // Session cycles through 1 to 5, so one year's 365 rows add up to 73 * 15 = 1095.
    db.Execute(n + std::to_string(days - 1) + ") insert into SessionTable (Session, CreatedAtDate) select 1 + i % 5, " +
        first + " + i * " + day + " from n");
    db.Execute(n + std::to_string(days - 1) + ") insert into SessionAnimTable (Id, Place, Anim) select " + first +
        " + i * " + day + ", 'Good', 'True' from n");
    // Streak i covers days 10i to 10i + 9. The division drops a remainder: one year gives 36
    // streaks, and days 360 to 364 have none.
    db.Execute(n + std::to_string(days / 10 - 1) +
        ") insert into SessionStreakTable (Streak, StartedDate, CurrentDate) select 10, " + first + " + i * 10 * " +
        day + ", " + first + " + (i * 10 + 9) * " + day + " from n");
    // Eleven rows fill two days, as `i * 2 / 11` is an integer division: i from 0 to 5 gives day
    // 0, 6 to 10 day 1, 11 day 2. One year has 2007 rows, the last on day 364. 7919 shares no
    // factor with 5000, so the scores come scattered (0, 2919, 838) and repeat only after 5000
    // rows.
    db.Execute(n + std::to_string(days * 11 / 2 - 1) +
        ") insert into ScoreTable (Score, Percentage, NLevel, Duration, Interval, CreatedAtDate, CreatedAtDateTime) "
        "select (i * 7919) % 5000, i % 100, 2 + i % 6, 30, 2, " +
        first + " + (i * 2 / 11) * " + day + ", 0 from n");
    db.Execute("commit");
    return stores.emplace(years, std::move(y)).first->second;
}

// The store's file opened by SQLite alone.
class Raw {
public:
    explicit Raw(const fs::path& folder)
    {
        sqlite3_open_v2((folder / "database" / "main.db").c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Raw() { sqlite3_close(_db); }
    // Steps the statement to its end and reads every column of every row.
    std::int64_t Run(const char* sql, std::initializer_list<std::int64_t> params = {})
    {
        // A reference into the map: a new text yields a null entry that the prepare below fills in
        // place, and later runs reuse the compiled statement.
        sqlite3_stmt*& s = _statements[sql];
        if (!s) {
            sqlite3_prepare_v2(_db, sql, -1, &s, nullptr);
        }
        // SQLite numbers parameters from 1, and a reset keeps their values, so pass the full list
        // on each run.
        int i = 1;
        for (auto p : params) {
            sqlite3_bind_int64(s, i++, p);
        }
        std::int64_t sum = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                sum += sqlite3_column_int64(s, c);
            }
        }
        // Makes the statement ready to run again and ends its read, so it holds no lock on the
        // file while the program takes its turn.
        sqlite3_reset(s);
        return sum;
    }
    // Call this before the object goes: sqlite3_close refuses to close a connection that still has
    // prepared statements.
    void Close()
    {
        for (auto& [sql, s] : _statements) {
            sqlite3_finalize(s);
        }
        _statements.clear();
    }

private:
    sqlite3* _db = nullptr;
    std::map<std::string, sqlite3_stmt*> _statements;
};

// Takes total seconds and needs at least one round. 0.002 s over 100 rounds is reported as 20 us,
// and a ratio above 1 means the program took longer than bare SQLite.
void Report(benchmark::State& state, double program, double baseline, int rounds)
{
    state.counters["program_us"] = program * 1e6 / rounds;
    state.counters["baseline_us"] = baseline * 1e6 / rounds;
    state.counters["ratio"] = program / baseline;
}

// A new read needs an enumerator, a case in BM_HistoryRead and a HISTORY_READ line. Without the
// case both functions stay empty, and calling them throws.
enum class Read {
    DailyScore,
    WeeklyScore,
    AllTimeScore,
    WeeklySessions,
    AllTimeSessions
};

void BM_HistoryRead(benchmark::State& state, Read read)
{
    const Years& y = Store(static_cast<int>(state.range(0)));
    StartOver(y.folder->Path());
    SQLiteDefault::Initialize();
    Raw raw(y.folder->Path());
    const DateTime day = y.ReadDay();
    const auto first = DateTimeExtensions::GetStartDateOfTheWeek(day, DayOfWeek::Monday).Ticks();
    // The queries include both bounds and the rows hold midnight ticks, so the last day is cut to
    // its date too.
    const auto last = DateTimeExtensions::GetEndDateOfTheWeek(day, DayOfWeek::Monday).Date().Ticks();
    std::function<void()> program;
    std::function<void()> baseline;
    switch (read) {
    case Read::DailyScore:
        program = [&] { benchmark::DoNotOptimize(TableScore::Read(PeriodType::Daily, day)); };
        baseline = [&] {
            raw.Run("SELECT * FROM ScoreTable WHERE CreatedAtDate=? ORDER BY Score DESC LIMIT 1", {day.Ticks()});
        };
        break;
    case Read::WeeklyScore:
        program = [&] { benchmark::DoNotOptimize(TableScore::Read(PeriodType::Weekly, day)); };
        baseline = [&] {
            raw.Run("SELECT * FROM ScoreTable WHERE CreatedAtDate>=? AND CreatedAtDate<=? ORDER BY Score DESC LIMIT 1",
                {first, last});
        };
        break;
    case Read::AllTimeScore:
        program = [&] { benchmark::DoNotOptimize(TableScore::Read(PeriodType::AllTime, day)); };
        baseline = [&] { raw.Run("SELECT * FROM ScoreTable ORDER BY Score DESC LIMIT 1"); };
        break;
    case Read::WeeklySessions:
        program = [&] { benchmark::DoNotOptimize(TableSession::Read(PeriodType::Weekly, day)); };
        baseline = [&] {
            raw.Run("SELECT sum(Session) FROM SessionTable WHERE CreatedAtDate>=? AND CreatedAtDate<=?", {first, last});
        };
        break;
    case Read::AllTimeSessions:
        // Beside the sum over every row, which the kept total stands for.
        program = [&] { benchmark::DoNotOptimize(TableSession::Read(PeriodType::AllTime, day)); };
        baseline = [&] { raw.Run("SELECT sum(Session) FROM SessionTable"); };
        // Checked before any timing: the comparison means something only if both sides give the
        // same total.
        if (TableSession::Read(PeriodType::AllTime, day).Session != raw.Run("SELECT sum(Session) FROM SessionTable")) {
            state.SkipWithError("the all-time total is not the sum of the rows");
            return;
        }
        break;
    }
    // One untimed call each, so that preparing the statement and first touching the file stay out
    // of the figures.
    program();
    baseline();
    double ours = 0, bare = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // Taking turns within a round spreads any drift in the machine's speed over both sides.
        // Only the program's time goes to SetIterationTime.
        baseline();
        bare += Since(start);
        start = Clock::now();
        program();
        const double took = Since(start);
        ours += took;
        ++rounds;
        state.SetIterationTime(took);
    }
    raw.Close();
    Report(state, ours, bare, rounds);
}

// The name serves as both the Read enumerator and the label in the benchmark's name, so the two
// cannot drift apart.
#define HISTORY_READ(name) \
    BENCHMARK_CAPTURE(BM_HistoryRead, name, Read::name) \
        ->Arg(1) \
        ->Arg(10) \
        ->Arg(30) \
        ->UseManualTime() \
        ->Unit(benchmark::kMicrosecond)
HISTORY_READ(DailyScore);
HISTORY_READ(WeeklyScore);
HISTORY_READ(AllTimeScore);
HISTORY_READ(WeeklySessions);
HISTORY_READ(AllTimeSessions);

// The set-up of an existing store at a later start, beside SQLite opening the file and
// reading the settings.
void BM_SetUpExistingStore(benchmark::State& state)
{
    const Years& y = Store(static_cast<int>(state.range(0)));
    const fs::path folder = y.folder->Path();
    StartOver(folder);
    // An untimed first set-up, so that each timed one meets a store that has been through it
    // before.
    SQLiteDefault::Initialize();
    double ours = 0, bare = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Closes the store left open by the previous round, before the clock starts.
        StartOver(folder);
        auto start = Clock::now();
        {
            // The inner block puts closing the connection inside the measured time and before the
            // program opens the file.
            Raw raw(folder);
            // SQLite puts off reading the file until a statement needs it, so opening alone would
            // measure too little.
            raw.Run("SELECT count(*) FROM SettingTable");
            raw.Close();
        }
        bare += Since(start);
        start = Clock::now();
        SQLiteDefault::Initialize();
        const double took = Since(start);
        ours += took;
        ++rounds;
        state.SetIterationTime(took);
    }
    Report(state, ours, bare, rounds);
}
BENCHMARK(BM_SetUpExistingStore)->Arg(1)->Arg(10)->Arg(30)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
