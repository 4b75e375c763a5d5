// A group's load on the shared board: 10 and then 200 players on one private PostgreSQL
// server, each a game of its own (its own key, connection and thread), each session doing
// what a game's session does: the server-time stamp and its read, the three score uploads,
// the three top-100 boards and its own document. Sessions per second, the stamp's
// latency, how steady the rate is from the run's first third to its last, and how many
// updates stayed on their page (HOT) come out as counters; the 200-player run also gives
// its rate as a share of the 10-player one.
// Where the slowest stamps' time goes is read from the scheduler's own accounts of the
// game's thread and of the server process that answers it: time running, time waiting
// for a core, and the rest (neither side running: a lock, the socket). The machine's
// load average and the cores other programs took during the run stand beside them, since
// a loaded machine moves every figure. The stamp's latency without its game thread's own
// time (running, or waiting for a core that the other games on this machine hold) is what
// a player on a device of its own would see, network aside: `server_stamp_*`.
// Each run lasts BRIMVALE_LOAD_SECONDS (default 30; 300 shows a five-minute run).
// BRIMVALE_LOAD_POOLER=N puts a connection pooler in transaction mode with N server
// connections between the games and the server.
// BRIMVALE_LOAD_SERVER_CPUS and BRIMVALE_LOAD_CLIENT_CPUS (core lists such as "0-9" or
// "10,12-14") keep the server's processes and the games' threads on cores of their own,
// as if they ran on two machines, so that each side's share of the figures shows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchScores.h"
#include "bench/CpuTime.h"
#include "platform/cloud/PostgresDocumentBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/cloud/PostgresTestServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The groups measured, smallest first; the first is the baseline of the others' rate.
constexpr int GROUPS[] = {10, 200};

const char* PERIODS[] = {
    "Leaderboard/Daily/2024-03-05", "Leaderboard/Weekly/2024-03-04_2024-03-10", "Leaderboard/AllTime/AllTime"};

double RunSeconds()
{
    const char* text = std::getenv("BRIMVALE_LOAD_SECONDS");
    const double seconds = text ? std::atof(text) : 30;
    return seconds > 0 ? seconds : 30;
}

// A core list from the environment ("0-3,8"), or none when the variable is not set.
std::optional<cpu_set_t> Cores(const char* variable)
{
    const char* text = std::getenv(variable);
    if (!text || !*text) {
        return std::nullopt;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    std::stringstream list(text);
    std::string range;
    while (std::getline(list, range, ',')) {
        const auto dash = range.find('-');
        const int first = std::stoi(range.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        for (int core = first; core <= last; ++core) {
            CPU_SET(core, &set);
        }
    }
    return set;
}

// The calling thread's cores; what it starts from now on inherits them.
void MoveTo(const cpu_set_t& cores)
{
    if (sched_setaffinity(0, sizeof cores, &cores) != 0) {
        throw std::runtime_error("cannot move the load program to the cores asked for");
    }
}

// Runs `start` on the server's cores when they are given, so that the processes it
// starts stay there, and goes back to the games' cores afterwards.
template <class F>
auto OnServerCores(F start)
{
    static const auto serverCores = Cores("BRIMVALE_LOAD_SERVER_CPUS");
    static const auto clientCores = Cores("BRIMVALE_LOAD_CLIENT_CPUS");
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    if (serverCores) {
        MoveTo(*serverCores);
    }
    auto result = start();
    MoveTo(clientCores ? *clientCores : before);
    return result;
}

PostgresTestServer& Server()
{
    static const auto server = OnServerCores([] { return std::make_unique<PostgresTestServer>(); });
    return *server;
}

// The pooler's size when one stands between the games and the server (started once), or 0.
int PoolerSize()
{
    static const int size = [] {
        const char* text = std::getenv("BRIMVALE_LOAD_POOLER");
        const int n = text ? std::atoi(text) : 0;
        if (n > 0) {
            OnServerCores([n] {
                Server().StartPooler(n);
                return 0;
            });
        }
        return std::max(n, 0);
    }();
    return size;
}

// How a game reaches the database: straight, or through the pooler when one is asked for.
std::string GameConnection(const PostgresTestDatabase& database)
{
    return PoolerSize() > 0 ? Server().PoolerConnection(database.Name(), "brimvale_player") : database.Connection();
}

// One task's time on a core and waiting for one, in milliseconds, from the kernel's
// scheduler statistics; zero when the task is not on this machine.
struct SchedTimes {
    double runMs = 0;
    double waitMs = 0;
};

class SchedStat {
public:
    explicit SchedStat(const std::string& path) : _fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~SchedStat()
    {
        if (_fd >= 0) {
            close(_fd);
        }
    }
    SchedStat(const SchedStat&) = delete;
    SchedStat& operator=(const SchedStat&) = delete;

    bool Readable() const { return _fd >= 0; }
    SchedTimes Read() const
    {
        char text[128];
        const ssize_t n = _fd >= 0 ? pread(_fd, text, sizeof text - 1, 0) : -1;
        if (n <= 0) {
            return {};
        }
        text[n] = '\0';
        unsigned long long run = 0;
        unsigned long long wait = 0;
        if (std::sscanf(text, "%llu %llu", &run, &wait) != 2) {
            return {};
        }
        return {static_cast<double>(run) / 1e6, static_cast<double>(wait) / 1e6};
    }

    // The calling thread's own: its time on a core from the clock that counts the slice
    // it is in, which the statistics count only once it ends.
    SchedTimes ReadOwn() const { return {CpuTime::Thread() * 1000, Read().waitMs}; }

private:
    int _fd;
};

SchedTimes operator-(SchedTimes a, SchedTimes b) { return {a.runMs - b.runMs, a.waitMs - b.waitMs}; }
SchedTimes& operator+=(SchedTimes& a, SchedTimes b)
{
    a.runMs += b.runMs;
    a.waitMs += b.waitMs;
    return a;
}

// Where one stamp's time went.
struct StampSample {
    double totalMs = 0;
    SchedTimes client;
    SchedTimes server;
};

// The seconds every core of the machine spent busy so far, whoever ran, and of them the
// seconds the host of this virtual machine took for itself (steal), in which no task here
// runs or waits on a run queue.
struct MachineTimes {
    double busy = 0;
    double stolen = 0;
};

MachineTimes MachineSeconds()
{
    std::ifstream stat("/proc/stat");
    std::string cpu;
    double user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
    const auto tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    return {(user + nice + system + irq + softirq + steal) / tick, steal / tick};
}

double LoadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

struct PlayerResult {
    std::vector<StampSample> stamps;
    std::vector<Clock::time_point> sessionEnds;
    SchedTimes clientUsed;
    SchedTimes serverUsed;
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
    const SchedStat client("/proc/thread-self/schedstat");
    // Through a pooler the process number is the pooler's own, not one of this machine.
    const int serverProcess = PoolerSize() > 0 ? 0 : backend->ServerProcess();
    const SchedStat server(serverProcess > 0 ? "/proc/" + std::to_string(serverProcess) + "/schedstat" : "");
    connected.count_down();
    go.wait();
    const SchedTimes clientStart = client.ReadOwn();
    const SchedTimes serverStart = server.Read();
    for (int session = 0; Clock::now() < end; ++session) {
        try {
            StampSample sample;
            // The game's own account is read closest to the clock, so that it covers no
            // more than the stamp does.
            const SchedTimes serverBefore = server.Read();
            const SchedTimes clientBefore = client.ReadOwn();
            const auto stamp = Clock::now();
            backend->Set("Server", "ServerTime", {{"Timestamp", DocumentValue::ServerTimestamp()}});
            auto time = backend->Get("Server", "ServerTime");
            const auto stamped = Clock::now();
            sample.client = client.ReadOwn() - clientBefore;
            sample.server = server.Read() - serverBefore;
            sample.totalMs = std::chrono::duration<double, std::milli>(stamped - stamp).count();
            result.stamps.push_back(sample);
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
    result.clientUsed = client.ReadOwn() - clientStart;
    result.serverUsed = server.Read() - serverStart;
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
    // Each game runs in a process of its own on its own device, so no two share an
    // allocator: with the default few arenas for many threads, a game would wait for
    // another's allocation that the scheduler has taken off its core. The allocator reads
    // its limit once, when its threads first outnumber a few arenas, so the limit is the
    // largest group's and set before the first group starts.
    static const bool arenas = mallopt(M_ARENA_MAX, GROUPS[std::size(GROUPS) - 1] + 8) == 1;
    if (!arenas) {
        state.SkipWithError("the allocator refused an arena for every game");
        return;
    }
    for (auto _ : state) {
        PostgresTestDatabase database(Server());
        // Started here, so that the pooler is on the server's cores and no game waits for it.
        const bool pooled = PoolerSize() > 0;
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
        const double loadBefore = LoadAverage();
        const MachineTimes machineBefore = MachineSeconds();
        const auto start = Clock::now();
        end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        go.count_down();
        for (auto& t : threads) {
            t.join();
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const MachineTimes machineAfter = MachineSeconds();
        const double busy = machineAfter.busy - machineBefore.busy;
        const double loadAfter = LoadAverage();
        state.SetIterationTime(elapsed);
        std::vector<double> stamps;
        std::vector<double> serverStamps;
        std::vector<StampSample> samples;
        SchedTimes clientUsed;
        SchedTimes serverUsed;
        long sessions = 0;
        long firstThird = 0;
        long lastThird = 0;
        int errors = 0;
        std::string firstError;
        const auto third = (end - start) / 3;
        for (const auto& r : results) {
            for (const auto& sample : r.stamps) {
                stamps.push_back(sample.totalMs);
                serverStamps.push_back(sample.totalMs - sample.client.runMs - sample.client.waitMs);
            }
            samples.insert(samples.end(), r.stamps.begin(), r.stamps.end());
            clientUsed += r.clientUsed;
            serverUsed += r.serverUsed;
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
        const double p99 = Percentile(stamps, 0.99);
        state.counters["stamp_p99_ms"] = p99;
        state.counters["server_stamp_p50_ms"] = Percentile(serverStamps, 0.5);
        state.counters["server_stamp_p99_ms"] = Percentile(serverStamps, 0.99);
        // The slowest hundredth of the stamps, taken apart: the mean of each share.
        StampSample tail;
        double tailCount = 0;
        for (const auto& sample : samples) {
            if (sample.totalMs >= p99) {
                tail.totalMs += sample.totalMs;
                tail.client += sample.client;
                tail.server += sample.server;
                ++tailCount;
            }
        }
        if (tailCount > 0) {
            state.counters["tail_client_run_ms"] = tail.client.runMs / tailCount;
            state.counters["tail_client_wait_ms"] = tail.client.waitMs / tailCount;
            if (!pooled) {
                state.counters["tail_server_run_ms"] = tail.server.runMs / tailCount;
                state.counters["tail_server_wait_ms"] = tail.server.waitMs / tailCount;
                state.counters["tail_neither_ms"] =
                    (tail.totalMs - tail.client.runMs - tail.client.waitMs - tail.server.runMs - tail.server.waitMs) /
                    tailCount;
            }
        }
        // Cores in use during the run: the games' threads, their server processes, and
        // everything else the machine ran meanwhile. Through a pooler the server's
        // processes are not known one by one, so they count with everything else.
        state.counters["client_cores"] = clientUsed.runMs / 1000 / elapsed;
        const double others = std::max(0.0, busy - (clientUsed.runMs + serverUsed.runMs) / 1000) / elapsed;
        if (pooled) {
            state.counters["server_and_other_cores"] = others;
        } else {
            state.counters["server_cores"] = serverUsed.runMs / 1000 / elapsed;
            state.counters["other_cores"] = others;
        }
        cpu_set_t cores;
        sched_getaffinity(0, sizeof cores, &cores);
        state.counters["client_cpus"] = CPU_COUNT(&cores);
        state.counters["stolen_cores"] = (machineAfter.stolen - machineBefore.stolen) / elapsed;
        state.counters["load_before"] = loadBefore;
        state.counters["load_after"] = loadAfter;
        state.counters["last_to_first_third"] =
            firstThird > 0 ? static_cast<double>(lastThird) / static_cast<double>(firstThird) : 0;
        state.counters["hot_update_share"] = updates > 0 ? hotUpdates / updates : 0;
        state.counters["errors"] = errors;
        if (players == GROUPS[0]) {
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
BENCHMARK(BM_GroupSessions)->Arg(GROUPS[0])->Arg(GROUPS[1])->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
