// A group's load on the shared board: 10 and then 200 players on one private PostgreSQL
// server, each a game of its own (its own key, connection and thread), each session doing
// what a game's session does: the server-time stamp and its read, the three score uploads,
// the three top-100 boards and its own document. Sessions per second, the stamp's
// latency, how steady the rate is from the run's first third to its last, and how many
// updates stayed on their page (HOT) come out as counters; the 200-player run also gives
// its rate as a share of the 10-player one.
// Each run lasts BRIMVALE_LOAD_SECONDS (default 30; 300 shows a five-minute run).
// BRIMVALE_LOAD_POOLER=N puts a connection pooler in transaction mode with N server
// connections between the games and the server.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchScores.h"
#include "platform/cloud/PostgresDocumentBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/cloud/PostgresTestServer.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* PERIODS[] = {
    "Leaderboard/Daily/2024-03-05", "Leaderboard/Weekly/2024-03-04_2024-03-10", "Leaderboard/AllTime/AllTime"};

double RunSeconds()
{
    const char* text = std::getenv("BRIMVALE_LOAD_SECONDS");
    const double seconds = text ? std::atof(text) : 30;
    return seconds > 0 ? seconds : 30;
}

PostgresTestServer& Server()
{
    static PostgresTestServer server;
    return server;
}

// How a game reaches the database: straight, or through the pooler when one is asked for.
std::string GameConnection(const PostgresTestDatabase& database)
{
    static const int pooled = [] {
        const char* text = std::getenv("BRIMVALE_LOAD_POOLER");
        const int size = text ? std::atoi(text) : 0;
        if (size > 0) {
            Server().StartPooler(size);
        }
        return size;
    }();
    return pooled > 0 ? Server().PoolerConnection(database.Name(), "brimvale_player") : database.Connection();
}

struct PlayerResult {
    std::vector<double> stampMs;
    std::vector<Clock::time_point> sessionEnds;
    int errors = 0;
    std::string firstError;
};

// One game's sessions from `start` until `end`; a session that fails or reads wrong counts
// as an error. The game is connected before the start: a group's games do not all open
// their connections in one moment, and the run measures their sessions.
void Play(const PostgresTestDatabase& database, const std::filesystem::path& folder, int index, std::latch& connected,
    std::latch& go, const Clock::time_point& end, PlayerResult& result)
{
    auto backend = std::make_unique<PostgresDocumentBackend>(PostgresDocumentBackend::Options{
        GameConnection(database), folder / "cloud" / "player.key", 10, PostgresTestDatabase::OrderedFields()});
    const std::string id = "player" + std::to_string(index);
    for (int attempt = 0;; ++attempt) {
        try {
            backend->Connect();
            break;
        } catch (const std::exception& e) {
            if (attempt == 5) {
                result.errors = 1;
                result.firstError = e.what();
                connected.count_down();
                return;
            }
        }
    }
    connected.count_down();
    go.wait();
    for (int session = 0; Clock::now() < end; ++session) {
        try {
            const auto stamp = Clock::now();
            backend->Set("Server", "ServerTime", {{"Timestamp", DocumentValue::ServerTimestamp()}});
            auto time = backend->Get("Server", "ServerTime");
            result.stampMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - stamp).count());
            if (!time || time->at("Timestamp").Type() != DocumentValueType::Timestamp) {
                throw std::runtime_error("the server's time did not come back");
            }
            // The day's best rises now and then; the count of sessions with every one.
            auto score = ScoreDocument(index * 97 + session / 5);
            score["Session"] = static_cast<double>(session + 1);
            for (const char* period : PERIODS) {
                backend->Set(period, id, score);
            }
            for (const char* period : PERIODS) {
                if (backend->QueryDescending(period, "Points", 100).empty()) {
                    throw std::runtime_error(std::string("the board ") + period + " came back empty");
                }
            }
            auto own = backend->Get(PERIODS[0], id);
            if (!own || own->at("Session") != DocumentValue(static_cast<double>(session + 1))) {
                throw std::runtime_error("the player's own document is not the one written");
            }
            result.sessionEnds.push_back(Clock::now());
        } catch (const std::exception& e) {
            if (result.errors++ == 0) {
                result.firstError = e.what();
            }
        }
    }
}

double Percentile(std::vector<double> values, double share)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

void BM_GroupSessions(benchmark::State& state)
{
    static double tenPlayerRate = 0;
    const int players = static_cast<int>(state.range(0));
    const double seconds = RunSeconds();
    for (auto _ : state) {
        PostgresTestDatabase database(Server());
        TempDir folders;
        std::vector<PlayerResult> results(static_cast<std::size_t>(players));

        std::latch connected(players);
        std::latch go(1);
        Clock::time_point end;
        std::vector<std::thread> threads;
        for (int i = 0; i < players; ++i) {
            threads.emplace_back(Play, std::cref(database), folders.Path() / std::to_string(i), i, std::ref(connected),
                std::ref(go), std::cref(end), std::ref(results[static_cast<std::size_t>(i)]));
        }
        connected.wait();
        const auto start = Clock::now();
        end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        go.count_down();
        for (auto& t : threads) {
            t.join();
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        std::vector<double> stamps;
        long sessions = 0;
        long firstThird = 0;
        long lastThird = 0;
        int errors = 0;
        std::string firstError;
        const auto third = (end - start) / 3;
        for (const auto& r : results) {
            stamps.insert(stamps.end(), r.stampMs.begin(), r.stampMs.end());
            sessions += static_cast<long>(r.sessionEnds.size());
            for (auto t : r.sessionEnds) {
                firstThird += t < start + third ? 1 : 0;
                lastThird += t >= end - third ? 1 : 0;
            }
            if (r.errors > 0 && firstError.empty()) {
                firstError = r.firstError;
            }
            errors += r.errors;
        }
        // The server counts its updates a moment after they are made.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        PostgresConnection owner(database.Connection("brimvale_owner"));
        auto hot = owner
                       .Execute("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_user_tables WHERE relid = "
                                "'brimvale.documents'::regclass",
                           {}, Clock::now() + std::chrono::seconds(10))
                       .at(0);
        const double updates = std::stod(hot.at(0).value_or("0"));
        const double hotUpdates = std::stod(hot.at(1).value_or("0"));

        const double rate = static_cast<double>(sessions) / elapsed;
        state.counters["sessions_per_s"] = rate;
        state.counters["stamp_p50_ms"] = Percentile(stamps, 0.5);
        state.counters["stamp_p99_ms"] = Percentile(stamps, 0.99);
        state.counters["last_to_first_third"] =
            firstThird > 0 ? static_cast<double>(lastThird) / static_cast<double>(firstThird) : 0;
        state.counters["hot_update_share"] = updates > 0 ? hotUpdates / updates : 0;
        state.counters["errors"] = errors;
        if (players == 10) {
            tenPlayerRate = rate;
        } else if (tenPlayerRate > 0) {
            state.counters["rate_to_10_players"] = rate / tenPlayerRate;
        }
        if (errors > 0) {
            state.SkipWithError(("a session failed: " + firstError).c_str());
        }
        if (sessions == 0) {
            state.SkipWithError("no session finished");
        }
    }
}
BENCHMARK(BM_GroupSessions)->Arg(10)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
