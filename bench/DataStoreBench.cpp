/*
 * Times opening the local store in a new folder, in one already set up and with ten years of rows,
 * then reading settings, scores and sessions from the large one. The store and its path are
 * process-wide, so the benchmarks depend on their order: those that move to other folders come
 * first, because the ten-year store is filled once and later calls do not select its folder again.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/SQLiteDefault.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSetting.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeManager.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void Prepare()
{
    // Benchmark functions can be entered several times, so the process-wide setup runs on the
    // first call only.
    static bool done = false;
    if (!done) {
        done = true;
        Log::SetStderr(false);
        MainThreadQueue::SetMainThread();
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSettingStub>(EnumLanguageSetting::English));
    }
}

// A new process's start on the folder: nothing open, nothing cached.
void StartOver(const fs::path& folder)
{
    // The old store is closed while the path still names its folder; preferences reload once the
    // new path is in place.
    SQLiteDefault::CloseForTests();
    MainThreadQueue::Drain();
    Paths::SetPersistentDataPath(folder);
    DevicePrefs::Reload();
}

// Ten years of daily play: a session row per day and 20,000 score rows.
const DateTime FIRST_DAY(2015, 1, 1);
// Day 1800 of 3650 is 2019-12-06, near the middle, so there are rows before and after the week
// read.
const DateTime SOME_DAY = FIRST_DAY.AddDays(1800);

void UseTenYearStore()
{
    // Doubles as the built-once flag and keeps the folder until the program ends.
    static std::unique_ptr<TempDir> folder;
    if (folder) {
        return;
    }
    Prepare();
    folder = std::make_unique<TempDir>();
    StartOver(folder->Path());
    auto& db = *SQLiteDefault::db();
    // One transaction for all 23,650 rows; otherwise SQLite would commit each insert by itself.
    db.Execute("begin");
    for (int d = 0; d < 3650; ++d) {
        db.Insert(TableSession{0, 1 + d % 5, FIRST_DAY.AddDays(d)});
    }
    for (int i = 0; i < 20000; ++i) {
        TableScore score;
        // 7919 shares no factor with 5000, so each 5000 rows take every score from 0 to 4999 once,
        // in scattered order.
        score.Score = static_cast<float>((i * 7919) % 5000);
        score.NLevel = 2 + i % 6;
        // Multiplying first spreads the rows evenly: row 10000 falls on day 1825 and the last on
        // day 3649, five or six a day.
        score.CreatedAtDate = FIRST_DAY.AddDays(i * 3650 / 20000);
        db.Insert(score);
    }
    db.Execute("commit");
}

void BM_SetUpFreshStore(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner block makes and removes the folder while the clock is stopped.
            TempDir folder;
            StartOver(folder.Path());
            state.ResumeTiming();
            SQLiteDefault::Initialize();
            state.PauseTiming();
            SQLiteDefault::CloseForTests();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetUpFreshStore)->Unit(benchmark::kMillisecond);

void BM_SetUpExistingStore(benchmark::State& state)
{
    Prepare();
    TempDir folder;
    StartOver(folder.Path());
    // Creates the store untimed, so that the loop opens one that exists.
    SQLiteDefault::Initialize();
    for (auto _ : state) {
        state.PauseTiming();
        StartOver(folder.Path());
        state.ResumeTiming();
        SQLiteDefault::Initialize();
    }
    SQLiteDefault::CloseForTests();
}
BENCHMARK(BM_SetUpExistingStore)->Unit(benchmark::kMillisecond);

void BM_SetUpTenYearStore(benchmark::State& state)
{
    UseTenYearStore();
    auto folder = Paths::PersistentDataPath();
    // The last pass leaves the store open for the read benchmarks below.
    for (auto _ : state) {
        state.PauseTiming();
        StartOver(folder);
        state.ResumeTiming();
        SQLiteDefault::Initialize();
    }
}
BENCHMARK(BM_SetUpTenYearStore)->Unit(benchmark::kMillisecond);

void BM_CachedSettingRead(benchmark::State& state)
{
    UseTenYearStore();
    // An untimed first read, so that the loop measures repeated ones.
    TableSetting::Read(TableSetting::NLEVEL, "");
    for (auto _ : state) {
        benchmark::DoNotOptimize(TableSetting::Read(TableSetting::NLEVEL, ""));
    }
}
BENCHMARK(BM_CachedSettingRead);

void BM_WeeklyScoreRead(benchmark::State& state)
{
    UseTenYearStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TableScore::Read(PeriodType::Weekly, SOME_DAY));
    }
}
BENCHMARK(BM_WeeklyScoreRead)->Unit(benchmark::kMicrosecond);

void BM_AllTimeScoreRead(benchmark::State& state)
{
    UseTenYearStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TableScore::Read(PeriodType::AllTime, SOME_DAY));
    }
}
BENCHMARK(BM_AllTimeScoreRead)->Unit(benchmark::kMicrosecond);

void BM_WeeklySessionRead(benchmark::State& state)
{
    UseTenYearStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TableSession::Read(PeriodType::Weekly, SOME_DAY));
    }
}
BENCHMARK(BM_WeeklySessionRead)->Unit(benchmark::kMicrosecond);

void BM_AllTimeSessionRead(benchmark::State& state)
{
    UseTenYearStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TableSession::Read(PeriodType::AllTime, SOME_DAY));
    }
}
BENCHMARK(BM_AllTimeSessionRead)->Unit(benchmark::kMicrosecond);

} // namespace
