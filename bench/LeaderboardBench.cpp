// The leaderboard popup on a board of 100,000 players, opened from home's button as a
// returning player opens it: from the tap to the first drawn frame that shows its
// rows, the first open in a fresh process apart from a warm one, with frames drawn back
// to back and again paced as the window paces them; and frames of scrolling its list.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/InputDriver.h"
#include "bench/BenchApp.h"
#include "bench/BenchBoard.h"
#include "bench/ProgramRun.h"
#include "data/DateTime.h"
#include "frame/PopupManager.h"
#include "online/LeaderboardData.h"
#include "online/PopupLeaderboardView.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/AppConfig.h"
#include "platform/core/EngineTime.h"
#include "platform/core/EnumNames.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "tests/support/TempDir.h"

namespace {

// Allocations made on the thread that counts them: the main thread's frames, not the
// document database's worker.
thread_local bool t_counting = false;
thread_local std::int64_t t_allocations = 0;

constexpr int PLAYERS = 100000;
const std::string BUTTON = "ScreenCanvas/ScreenHomeView/SafeArea/LeaderboardButton";
// The player's own document, somewhere on the board.
const char* OWN_ID = "player49";

// A fresh install's server time is today's local midnight, so the board is today's.
std::string Period() { return "Leaderboard/Daily/" + DateTime::Now().Date().ToString("yyyy-MM-dd"); }

// Where a process started for one first open writes what it measured.
const char* FIRST_OPEN_OUT = "BRIMVALE_BENCH_FIRST_OPEN_OUT";
const char* FIRST_OPEN_CHILD = "BM_LeaderboardFirstOpenOfThisProcess";
// How that process paces its frames, by the name of its Pace.
const char* FIRST_OPEN_PACE = "BRIMVALE_BENCH_FIRST_OPEN_PACE";

// The board, written once for the run, which every program started here uses; a
// process started for a first open uses the one its parent wrote.
const std::filesystem::path& Board()
{
    static TempDir folder;
    static const std::filesystem::path file = [] {
        const std::string variable = AppConfig::EnvironmentName("cloud.embedded.path");
        if (std::getenv(FIRST_OPEN_OUT)) {
            return std::filesystem::path(std::getenv(variable.c_str()));
        }
        auto board = folder / "documents.db";
        FillBoard(board, Period(), PLAYERS);
        ::setenv(variable.c_str(), board.c_str(), 1);
        AppConfig::Reload();
        return board;
    }();
    return file;
}

// A player with a document on the board and a nickname, whom the popup shows the ranking.
std::unique_ptr<BenchApp> BoardApp()
{
    Board();
    // A new start opens the store afresh, as a new process does.
    DocumentDatabase::SetDefaultInstance(nullptr);
    return std::make_unique<BenchApp>(BenchApp::Run::AsWindow,
        std::string(R"({"store": {"UserTable": [{"Id": 1, "DocumentId": ")") + OWN_ID +
            R"(", "Nickname": "Player 49"}], "SettingTable": [{"Name": "inputted_nickname_done", "Value": "True"}]}})");
}

PopupLeaderboardView* View()
{
    auto* popups = PopupManager::Instance();
    if (!popups || popups->Actives().empty()) {
        return nullptr;
    }
    return popups->Actives().back()->GetComponent<PopupLeaderboardView>();
}

bool RowsShown()
{
    auto* view = View();
    return view && !view->IsLoading() && view->scroller && view->scroller->Count() > 0;
}

// The store's own ordered query for the popup's hundred, by SQLite alone.
double RawTop100()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Board().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto start = BenchApp::Timing::now();
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT d.id, d.data FROM field_index f JOIN documents d ON d.parent = f.parent AND d.id = f.id "
        "WHERE f.parent = ?1 AND f.field = 'Points' ORDER BY f.rank DESC, f.value DESC, f.id DESC LIMIT 100",
        -1, &query, nullptr);
    const std::string period = Period();
    sqlite3_bind_text(query, 1, period.c_str(), -1, SQLITE_TRANSIENT);
    std::size_t bytes = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(query, 1));
    }
    sqlite3_finalize(query);
    const double took = std::chrono::duration<double>(BenchApp::Timing::now() - start).count();
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
    return took;
}

struct Opening {
    double took = 0;
    // Drawn frames from the click's (the tap's release) to the one that shows the rows,
    // both included, as the drawn-frame benchmarks count them; the press's frame before
    // them is in the time only.
    int frames = 0;
};

// How drawn frames follow each other: back to back, each as soon as the last is drawn,
// so that a frame never waits for a worker; or paced as the window's loop paces them,
// each starting a sixtieth of a second after the one before, or at once when late.
enum class Pace {
    BackToBack,
    Window
};

} // namespace

template <>
struct EnumNames<Pace> {
    static constexpr std::pair<Pace, std::string_view> Members[] = {
        {Pace::BackToBack, "back-to-back"},
        {Pace::Window, "window"},
    };
};

namespace {

class Pacer {
public:
    explicit Pacer(Pace pace) : _paced(pace == Pace::Window) {}
    // The seconds it waited before the next frame.
    double Wait()
    {
        if (!_paced) {
            return 0;
        }
        const auto now = BenchApp::Timing::now();
        _begun += FRAME;
        if (_begun <= now) {
            _begun = now;
            return 0;
        }
        std::this_thread::sleep_until(_begun);
        return std::chrono::duration<double>(BenchApp::Timing::now() - now).count();
    }

private:
    static constexpr std::chrono::microseconds FRAME{1000000 / 60};
    bool _paced;
    BenchApp::Timing::time_point _begun = BenchApp::Timing::now();
};

// The tap on home's button (a press in one drawn frame, the release that clicks in the
// next) to the drawn frame that shows the rows.
Opening TapToRowsDrawn(BenchApp& app, Pace pace = Pace::BackToBack)
{
    Pacer pacer(pace);
    const Vector2 at = InputDriver::CentreOf(*BenchApp::Require(BUTTON));
    InputDriver::PointerDown(at);
    Opening open{app.DrawnFrame(), 0};
    open.took += pacer.Wait();
    InputDriver::PointerUp(at);
    const double limit = EngineTime::Time() + 10;
    do {
        if (EngineTime::Time() > limit) {
            throw std::runtime_error(View() ? "the leaderboard showed no rows" : "the tap opened no leaderboard");
        }
        if (open.frames > 0) {
            open.took += pacer.Wait();
        }
        open.took += app.DrawnFrame();
        ++open.frames;
    } while (!RowsShown());
    if (View()->scroller->Count() != View()->rankCount) {
        throw std::runtime_error("the leaderboard did not show its " + std::to_string(View()->rankCount) + " rows");
    }
    return open;
}

void Close(BenchApp& app)
{
    PopupManager::Hide();
    app.DrawnFramesUntil([] { return PopupManager::Instance()->Actives().empty(); }, "closing the leaderboard");
    app.DrawnFramesFor(0.5);
}

// One round's openings: the measured one with frames back to back, and the same
// opening with frames paced as in a window.
struct Round {
    Opening open;
    Opening paced;
};

// Rounds of opening, each beside the raw query of its hundred and as many drawn frames
// on home with nothing tapped.
template <class Open>
void Openings(benchmark::State& state, Open round)
{
    double program = 0, query = 0, idle = 0, frames = 0, paced = 0, pacedFrames = 0;
    int rounds = 0, mostFrames = 0, mostPacedFrames = 0;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            query += RawTop100();
            state.ResumeTiming();
            const Round r = round(idle);
            state.SetIterationTime(r.open.took);
            program += r.open.took;
            frames += r.open.frames;
            mostFrames = std::max(mostFrames, r.open.frames);
            paced += r.paced.took;
            pacedFrames += r.paced.frames;
            mostPacedFrames = std::max(mostPacedFrames, r.paced.frames);
            ++rounds;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["program_ms"] = program * 1000 / rounds;
    state.counters["baseline_ms"] = (query + idle) * 1000 / rounds;
    state.counters["raw_query_ms"] = query * 1000 / rounds;
    state.counters["ratio"] = program / (query + idle);
    state.counters["drawn_frames_from_click"] = frames / rounds;
    state.counters["most_drawn_frames_from_click"] = mostFrames;
    state.counters["paced_ms"] = paced * 1000 / rounds;
    state.counters["paced_drawn_frames_from_click"] = pacedFrames / rounds;
    state.counters["most_paced_drawn_frames_from_click"] = mostPacedFrames;
}

// As many drawn frames as `frames` on home with nothing tapped; an opening's count
// leaves out its press, so a caller adds it.
double IdleFrames(BenchApp& app, int frames)
{
    double took = 0;
    for (int i = 0; i < frames; ++i) {
        took += app.DrawnFrame();
    }
    return took;
}

} // namespace

void* operator new(std::size_t size)
{
    if (t_counting) {
        ++t_allocations;
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// The replaced pair allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

// Run alone in a process of its own: the first open after the start, its frames paced
// as the parent asked, its figures written where the parent asked.
void FirstOpenOfThisProcess(benchmark::State& state)
{
    nlohmann::json out;
    try {
        const char* pace = std::getenv(FIRST_OPEN_PACE);
        const Pace paced = EnumFromName<Pace>(pace ? pace : "").value_or(Pace::BackToBack);
        for (auto _ : state) {
            auto app = BoardApp();
            // Home has stood as long as before a player's first tap; whether its read of
            // the board ahead had ended by then is reported beside the figures.
            const bool readAhead = !LeaderboardData::IsReadingAhead();
            const Opening open = TapToRowsDrawn(*app, paced);
            Close(*app);
            out = {{"took", open.took}, {"frames", open.frames}, {"idle", IdleFrames(*app, open.frames + 1)},
                {"readAhead", readAhead}};
        }
    } catch (const std::exception& e) {
        out = {{"error", e.what()}};
    }
    std::ofstream(std::getenv(FIRST_OPEN_OUT)) << out.dump();
}

// Only in the process the benchmark below starts for it.
const bool CHILD_REGISTERED = std::getenv(FIRST_OPEN_OUT) &&
    benchmark::RegisterBenchmark(FIRST_OPEN_CHILD, FirstOpenOfThisProcess)->Iterations(1);

// The first open as a player meets it: each round starts this program afresh, so
// nothing of the board, the popup's template, its pictures or its glyphs was read
// before; a second fresh process makes the same open with its frames paced.
static void BM_LeaderboardFirstOpenTapToRowsDrawn(benchmark::State& state)
{
    if (CHILD_REGISTERED) {
        state.SkipWithError("runs only from a process of its own");
        return;
    }
    Board();
    TempDir dir;
    const auto file = dir / "figures.json";
    ::setenv(FIRST_OPEN_OUT, file.c_str(), 1);
    int readAheads = 0, opens = 0;
    // The figures of one fresh process's first open; the time it took to draw as many
    // frames on home after it is added to `idle`.
    const auto firstOpen = [&](Pace pace, double& idle) {
        std::filesystem::remove(file);
        ::setenv(FIRST_OPEN_PACE, EnumToName(pace).c_str(), 1);
        const ProgramRun run = RunProgram({std::filesystem::read_symlink("/proc/self/exe").string(),
                                              std::string("--benchmark_filter=^") + FIRST_OPEN_CHILD + "/"},
            true);
        nlohmann::json figures;
        if (std::filesystem::exists(file)) {
            figures = nlohmann::json::parse(std::ifstream(file), nullptr, false);
        }
        if (!figures.is_object() || !figures.contains("took")) {
            throw std::runtime_error(figures.is_object() && figures.contains("error")
                    ? figures["error"].get<std::string>()
                    : std::string("the fresh process did not open the leaderboard"));
        }
        if (!run.Ok()) {
            throw std::runtime_error("the fresh process failed");
        }
        idle += figures["idle"].get<double>();
        readAheads += figures.value("readAhead", false) ? 1 : 0;
        ++opens;
        return Opening{figures["took"].get<double>(), figures["frames"].get<int>()};
    };
    Openings(state, [&](double& idle) {
        state.PauseTiming();
        double pacedIdle = 0;
        const Round round{firstOpen(Pace::BackToBack, idle), firstOpen(Pace::Window, pacedIdle)};
        state.ResumeTiming();
        return round;
    });
    ::unsetenv(FIRST_OPEN_OUT);
    ::unsetenv(FIRST_OPEN_PACE);
    if (opens > 0) {
        state.counters["read_ahead_before_tap"] = static_cast<double>(readAheads) / opens;
    }
}
BENCHMARK(BM_LeaderboardFirstOpenTapToRowsDrawn)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// Built once for the rest of the process.
BenchApp& Shared()
{
    static std::unique_ptr<BenchApp> app = BoardApp();
    return *app;
}

// Opens after the first: the board read once already.
static void BM_LeaderboardWarmOpenTapToRowsDrawn(benchmark::State& state)
{
    BenchApp& app = Shared();
    bool warm = false;
    Openings(state, [&](double& idle) {
        if (!warm) {
            // The first open of this process fills the board's caches.
            state.PauseTiming();
            TapToRowsDrawn(app);
            Close(app);
            warm = true;
            state.ResumeTiming();
        }
        Round round;
        round.open = TapToRowsDrawn(app);
        state.PauseTiming();
        Close(app);
        idle += IdleFrames(app, round.open.frames + 1);
        round.paced = TapToRowsDrawn(app, Pace::Window);
        Close(app);
        state.ResumeTiming();
        return round;
    });
}
BENCHMARK(BM_LeaderboardWarmOpenTapToRowsDrawn)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// One drawn frame of the open popup's list scrolled on by the argument in reference
// units: 0 stands still, 1 moves the rows in view, 131 (about a row) also fills a row
// coming in; with what the frame allocates.
static void BM_ScrollLeaderboardFrame(benchmark::State& state)
{
    BenchApp& app = Shared();
    try {
        TapToRowsDrawn(app);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const float step = static_cast<float>(state.range(0));
    ScrollRect* scroll = View()->scroller->scrollRect.Get();
    const float end = View()->scroller->Count() * 136.0f - scroll->ViewLength();
    float position = 0;
    std::int64_t frames = 0;
    t_allocations = 0;
    for (auto _ : state) {
        position += step;
        if (position > end) {
            position = 0;
        }
        t_counting = true;
        scroll->SetScrollPosition(position);
        app.DrawnFrame();
        t_counting = false;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(t_allocations) / static_cast<double>(frames);
    Close(app);
}
BENCHMARK(BM_ScrollLeaderboardFrame)->Arg(0)->Arg(1)->Arg(131)->Unit(benchmark::kMillisecond);

// The same drawn frames on home with no popup open: what the rest of the program
// allocates anyway.
static void BM_FrameWithoutPopup(benchmark::State& state)
{
    BenchApp& app = Shared();
    std::int64_t frames = 0;
    t_allocations = 0;
    for (auto _ : state) {
        t_counting = true;
        app.DrawnFrame();
        t_counting = false;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(t_allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithoutPopup)->Unit(benchmark::kMillisecond);
