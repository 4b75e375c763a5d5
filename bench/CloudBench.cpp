// The document database's backends, the leaderboard's query and upload on each: the
// embedded one on 100,000 documents, PostgreSQL on 1,000,000 on a private local server.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchScores.h"
#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"
#include "platform/cloud/PlayerKey.h"
#include "platform/cloud/PostgresDocumentBackend.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "tests/support/TempDir.h"
#include "tests/support/cloud/PostgresTestServer.h"

namespace {

const char* PERIOD = BENCH_PERIOD;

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

// The same documents as ScoreDocument, made by the server itself: a million through the
// client would measure the filling, not the board.
const char* FILL_SQL = R"SQL(
INSERT INTO brimvale.documents (parent, id, data, owner, updated_at)
SELECT 'Leaderboard/Daily/2024-03-05', 'player' || i, jsonb_build_object(
    'Nickname', jsonb_build_array('s', 'Player ' || i),
    'NLevel', jsonb_build_array('i', 2 + i % 7),
    'Duration', jsonb_build_array('d', 30.0),
    'Interval', jsonb_build_array('d', 2.0),
    'SoundPercentage', jsonb_build_array('d', (i * 37 % 100)::float8),
    'PositionPercentage', jsonb_build_array('d', (i * 53 % 100)::float8),
    'Points', jsonb_build_array('d', (i * 7919 % 100000) / 10.0),
    'PointsPercentage', jsonb_build_array('d', (i % 100)::float8),
    'Session', jsonb_build_array('d', (i % 40)::float8),
    'Metadata', jsonb_build_array('m', jsonb_build_object(
        'Source_Insert', jsonb_build_array('s', 'LeaderboardData.SetLeaderboardData'),
        'Score_ID', jsonb_build_array('s', i::text),
        'Period_Type', jsonb_build_array('s', 'Daily'),
        'Created_At_Date_dateTime', jsonb_build_array('s', '638451648000000000'),
        'Created_At_Date_score', jsonb_build_array('s', '638451648000000000'),
        'Version', jsonb_build_array('s', 'v0.1.0')))),
    sha256(convert_to($1, 'UTF8')), clock_timestamp()
FROM generate_series(0::bigint, 999999) AS i
)SQL";

// A private server with 1,000,000 player documents in one daily period, built once; the
// server stops when the program ends.
struct PostgresBoard {
    std::unique_ptr<PostgresTestServer> server;
    std::unique_ptr<PostgresTestDatabase> database;
    TempDir folder;
    std::shared_ptr<DocumentDatabase> client;
};

std::shared_ptr<DocumentDatabase> PostgresPopulated()
{
    static std::unique_ptr<PostgresBoard> board = [] {
        auto board = std::make_unique<PostgresBoard>();
        auto& b = *board;
        b.server = std::make_unique<PostgresTestServer>();
        b.database = std::make_unique<PostgresTestDatabase>(*b.server);
        auto key = PlayerKey::LoadOrCreate(b.folder.Path() / "cloud" / "player.key");
        PostgresConnection owner(b.database->Connection("brimvale_owner"));
        auto deadline = PostgresConnection::Clock::now() + std::chrono::minutes(30);
        owner.Execute(FILL_SQL, {key}, deadline);
        owner.Execute("VACUUM ANALYZE brimvale.documents", {}, deadline);
        b.client = std::make_shared<DocumentDatabase>(b.database->Player(b.folder.Path()));
        return board;
    }();
    return board->client;
}

using Populate = std::shared_ptr<DocumentDatabase> (*)();

void BM_DailyTop30ByPoints(benchmark::State& state, Populate populated)
{
    auto database = populated();
    auto query = database->Collection("Leaderboard")
                     .Document("Daily")
                     .Collection("2024-03-05")
                     .OrderByDescending("Points")
                     .Limit(30);
    for (auto _ : state) {
        auto task = query.GetSnapshotAsync();
        Wait(task);
        if (task.Result().Count() != 30) {
            state.SkipWithError("the board did not hold 30 documents");
        }
    }
}
BENCHMARK_CAPTURE(BM_DailyTop30ByPoints, Embedded100000, Populated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DailyTop30ByPoints, Postgres1000000, PostgresPopulated)->Unit(benchmark::kMillisecond);

void BM_SetOneScoreDocument(benchmark::State& state, Populate populated)
{
    auto database = populated();
    auto doc = database->Collection("Leaderboard").Document("Daily").Collection("2024-03-05").Document("player500");
    int i = 0;
    for (auto _ : state) {
        auto task = doc.SetAsync(ScoreDocument(i++));
        Wait(task);
        task.Result();
    }
}
BENCHMARK_CAPTURE(BM_SetOneScoreDocument, Embedded100000, Populated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetOneScoreDocument, Postgres1000000, PostgresPopulated)->Unit(benchmark::kMillisecond);

} // namespace
