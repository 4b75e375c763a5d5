// The document database's embedded backend: the leaderboard's query and upload.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "tests/support/TempDir.h"

namespace {

const char* PERIOD = "Leaderboard/Daily/2024-03-05";

DataMap ScoreDocument(int i)
{
    return DataMap{
        {"Nickname", "Player " + std::to_string(i)},
        {"NLevel", 2 + i % 7},
        {"Duration", 30.0},
        {"Interval", 2.0},
        {"SoundPercentage", (i * 37 % 100) * 1.0},
        {"PositionPercentage", (i * 53 % 100) * 1.0},
        {"Points", (i * 7919 % 100000) / 10.0},
        {"PointsPercentage", (i % 100) * 1.0},
        {"Session", (i % 40) * 1.0},
        {"Metadata", DataMap{{"Source_Insert", "LeaderboardData.SetLeaderboardData"}, {"Score_ID", std::to_string(i)},
                         {"Period_Type", "Daily"}, {"Created_At_Date_dateTime", "638451648000000000"},
                         {"Created_At_Date_score", "638451648000000000"}, {"Version", "v0.1.0"}}},
    };
}

// A fresh scratch folder per run, so that two runs never share or wipe one. It is made
// before the database, so it goes after it and takes the files along.
const std::filesystem::path& Folder()
{
    static TempDir folder;
    return folder.Path();
}

// 100,000 player documents in one daily period, built once.
std::shared_ptr<DocumentDatabase> Populated()
{
    static std::shared_ptr<DocumentDatabase> database = [] {
        auto backend = std::make_unique<EmbeddedDocumentBackend>(Folder() / "documents.db");
        for (int i = 0; i < 100000; ++i) {
            backend->Set(PERIOD, "player" + std::to_string(i), ScoreDocument(i));
        }
        return std::make_shared<DocumentDatabase>(std::move(backend));
    }();
    return database;
}

// Waits for the worker's answer as the frame loop would, without a virtual clock.
template <class T>
void Wait(const Task<T>& task)
{
    while (!task.IsCompleted()) {
        MainThreadQueue::WaitForWork(std::chrono::milliseconds(50));
        MainThreadQueue::Drain();
    }
}

void BM_DailyTop30ByPointsOf100000(benchmark::State& state)
{
    auto database = Populated();
    auto query = database->Collection("Leaderboard").Document("Daily").Collection("2024-03-05").OrderByDescending("Points").Limit(30);
    for (auto _ : state) {
        auto task = query.GetSnapshotAsync();
        Wait(task);
        benchmark::DoNotOptimize(task.Result().Count());
    }
}
BENCHMARK(BM_DailyTop30ByPointsOf100000)->Unit(benchmark::kMillisecond);

void BM_SetOneScoreDocument(benchmark::State& state)
{
    auto database = Populated();
    auto doc = database->Collection("Leaderboard").Document("Daily").Collection("2024-03-05").Document("player500");
    int i = 0;
    for (auto _ : state) {
        auto task = doc.SetAsync(ScoreDocument(i++));
        Wait(task);
        task.Result();
    }
}
BENCHMARK(BM_SetOneScoreDocument)->Unit(benchmark::kMillisecond);

} // namespace
