// The leaderboard's top 30 of one period at 10,000, 100,000 and 1,000,000 players on the
// embedded store, beside the same SQL run on the same file by SQLite itself.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchScores.h"
#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentJson.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/MainThreadQueue.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const char* PERIOD = BENCH_PERIOD;

// The store's own ordered query, as it runs it.
const char* QUERY_SQL =
    "SELECT d.id, d.data FROM field_index f JOIN documents d ON d.parent = f.parent AND d.id = f.id "
    "WHERE f.parent = ?1 AND f.field = ?2 ORDER BY f.rank DESC, f.value DESC, f.id DESC LIMIT ?3";

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Documents written straight into the store's tables in one transaction, as the store
// itself writes them; only the two ordered fields are indexed, which is all a board reads.
void Fill(const std::filesystem::path& file, int players)
{
    {
        EmbeddedDocumentBackend schema(file);
        schema.Get(PERIOD, "none");
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    Exec(db, "PRAGMA synchronous=OFF");
    Exec(db, "BEGIN");
    sqlite3_stmt* doc = nullptr;
    sqlite3_stmt* field = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO documents (parent, id, data) VALUES (?1, ?2, ?3)", -1, &doc, nullptr);
    sqlite3_prepare_v2(
        db, "INSERT INTO field_index (parent, field, rank, value, id) VALUES (?1, ?2, 2, ?3, ?4)", -1, &field, nullptr);
    for (int i = 0; i < players; ++i) {
        const DataMap data = ScoreDocument(i);
        const std::string id = "player" + std::to_string(i);
        const std::string text = DocumentJson::Encode(data);
        sqlite3_bind_text(doc, 1, PERIOD, -1, SQLITE_STATIC);
        sqlite3_bind_text(doc, 2, id.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(doc, 3, text.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(doc);
        sqlite3_reset(doc);
        for (const char* name : {"Points", "Session"}) {
            sqlite3_bind_text(field, 1, PERIOD, -1, SQLITE_STATIC);
            sqlite3_bind_text(field, 2, name, -1, SQLITE_STATIC);
            sqlite3_bind_double(field, 3, data.at(name).AsDouble());
            sqlite3_bind_text(field, 4, id.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(field);
            sqlite3_reset(field);
        }
    }
    sqlite3_finalize(doc);
    sqlite3_finalize(field);
    Exec(db, "COMMIT");
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

// One store per size, filled once per run.
const std::filesystem::path& Store(int players)
{
    static TempDir folder;
    static std::map<int, std::filesystem::path> stores;
    auto it = stores.find(players);
    if (it == stores.end()) {
        auto file = folder / ("board" + std::to_string(players) + ".db");
        Fill(file, players);
        it = stores.emplace(players, file).first;
    }
    return it->second;
}

// The same query by SQLite alone: its rows stepped and their texts read.
class RawQuery {
public:
    explicit RawQuery(const std::filesystem::path& file)
    {
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(_db, QUERY_SQL, -1, &_query, nullptr);
    }
    ~RawQuery()
    {
        sqlite3_finalize(_query);
        sqlite3_close(_db);
    }
    std::size_t Run()
    {
        sqlite3_bind_text(_query, 1, PERIOD, -1, SQLITE_STATIC);
        sqlite3_bind_text(_query, 2, "Points", -1, SQLITE_STATIC);
        sqlite3_bind_int(_query, 3, 30);
        std::size_t bytes = 0;
        while (sqlite3_step(_query) == SQLITE_ROW) {
            std::string id(reinterpret_cast<const char*>(sqlite3_column_text(_query, 0)));
            std::string data(reinterpret_cast<const char*>(sqlite3_column_text(_query, 1)));
            bytes += id.size() + data.size();
        }
        sqlite3_reset(_query);
        return bytes;
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _query = nullptr;
};

template <class T>
void Wait(const Task<T>& task)
{
    while (!task.IsCompleted()) {
        MainThreadQueue::WaitForWork(std::chrono::milliseconds(50));
        MainThreadQueue::Drain();
    }
}

void Report(benchmark::State& state, double program, double baseline, int rounds)
{
    state.counters["program_us"] = program * 1e6 / rounds;
    state.counters["baseline_us"] = baseline * 1e6 / rounds;
    state.counters["ratio"] = program / baseline;
}

// Each round runs the raw query, then the program's read, which must find the top 30;
// the read's time is the iteration's, and the ratio stands beside it.
template <class Raw, class F>
void BesideRawQuery(benchmark::State& state, Raw raw, F read)
{
    double program = 0, baseline = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        raw();
        baseline += Since(start);
        start = Clock::now();
        const std::size_t found = read();
        const double took = Since(start);
        if (found != 30) {
            state.SkipWithError("the board did not hold 30 documents");
            return;
        }
        program += took;
        ++rounds;
        state.SetIterationTime(took);
    }
    Report(state, program, baseline, rounds);
}

} // namespace

// The store's ordered query with its documents decoded, on the calling thread, read
// again and again: after the first read its documents come from the store's cache of
// decoded ones.
static void BM_Top30Decoded(benchmark::State& state)
{
    const auto& file = Store(static_cast<int>(state.range(0)));
    RawQuery raw(file);
    EmbeddedDocumentBackend backend(file);
    backend.QueryDescending(PERIOD, "Points", 30);
    raw.Run();
    BesideRawQuery(
        state, [&] { benchmark::DoNotOptimize(raw.Run()); },
        [&] { return backend.QueryDescending(PERIOD, "Points", 30).size(); });
}
BENCHMARK(BM_Top30Decoded)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same read on a store opened for it, as the first read of a process finds it:
// nothing decoded yet and no page cached by the connection; beside SQLite opening the
// file and running the query.
static void BM_Top30DecodedFirstRead(benchmark::State& state)
{
    const auto& file = Store(static_cast<int>(state.range(0)));
    BesideRawQuery(
        state,
        [&] {
            RawQuery raw(file);
            benchmark::DoNotOptimize(raw.Run());
        },
        [&] { return EmbeddedDocumentBackend(file).QueryDescending(PERIOD, "Points", 30).size(); });
}
BENCHMARK(BM_Top30DecodedFirstRead)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// What the leaderboard awaits: the query through the client's worker, back on this thread.
static void BM_Top30ThroughClient(benchmark::State& state)
{
    MainThreadQueue::SetMainThread();
    const auto& file = Store(static_cast<int>(state.range(0)));
    RawQuery raw(file);
    auto database = std::make_shared<DocumentDatabase>(std::make_unique<EmbeddedDocumentBackend>(file));
    auto query = database->Collection("Leaderboard")
                     .Document("Daily")
                     .Collection("2024-03-05")
                     .OrderByDescending("Points")
                     .Limit(30);
    Wait(query.GetSnapshotAsync());
    BesideRawQuery(
        state, [&] { benchmark::DoNotOptimize(raw.Run()); },
        [&] {
            auto task = query.GetSnapshotAsync();
            Wait(task);
            return static_cast<std::size_t>(task.Result().Count());
        });
}
BENCHMARK(BM_Top30ThroughClient)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
