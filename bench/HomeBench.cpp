#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/BenchApp.h"
#include "bench/BenchBoard.h"
#include "bench/ProgramRun.h"
#include "data/TableSetting.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "tests/support/TempDir.h"

namespace {

bool OnHome() { return BenchApp::OnScreen("ScreenHomeView"); }

// Starts the program headless on `dir` and runs it to the first frame of home.
// Returns the engine time that took; the iteration's time is the work.
double StartToHome(const std::filesystem::path& dir, benchmark::State* state)
{
    AppOptions options;
    options.dataDir = dir;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<App> app;
    try {
        app = BenchApp::Boot(options, OnHome, "home");
    } catch (const std::exception& e) {
        if (state) {
            state->SkipWithError(e.what());
        }
        return 0;
    }
    // Each start runs on a fresh virtual clock, whose first frame is at 0.
    const double engine = EngineTime::Time();
    if (!state) {
        TableSetting::Update(TableSetting::SHOW_HELP, "True");
    }
    if (state) {
        state->SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    app->Shutdown();
    return engine;
}

} // namespace

// A returning player's start: the data folder exists, the first-run questions were
// answered, the cloud is the embedded store. Time is the work of the frames until
// home is shown; "engine_s" the engine time they cover (the splash's second included).
static void BM_ColdStartToHome(benchmark::State& state)
{
    TempDir dir;
    StartToHome(dir.Path(), nullptr);
    double engine = 0;
    for (auto _ : state) {
        engine = StartToHome(dir.Path(), &state);
    }
    state.counters["engine_s"] = engine;
}
BENCHMARK(BM_ColdStartToHome)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same start as a process of its own, from launch to a script's check that home is
// shown just after the splash's second, and out: every frame's work on the way, with
// nothing cached by an earlier run.
static void BM_ProcessStartToHome(benchmark::State& state)
{
    TempDir dir;
    StartToHome(dir / "data", nullptr);
    std::ofstream(dir / "script.txt") << "wait 1.1\nexpect-active ScreenCanvas/ScreenHomeView\n";
    TimeProgramRuns(state,
        {BRIMVALE_PROGRAM, "--headless", "--data-dir", (dir / "data").string(), "--script",
            (dir / "script.txt").string()},
        "the program failed or was not on home after 1.1 s");
}
BENCHMARK(BM_ProcessStartToHome)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same start on a folder whose embedded board holds the argument's number of score
// documents, in turns with the same start on a folder whose board is empty: what the
// board's size adds to the way home. Each start opens the store afresh, as a new
// process does.
static void BM_StartToHomeWithBoard(benchmark::State& state)
{
    TempDir dir;
    const auto empty = dir / "empty";
    const auto board = dir / "board";
    StartToHome(empty, nullptr);
    StartToHome(board, nullptr);
    DocumentDatabase::SetDefaultInstance(nullptr);
    FillBoard(board / "cloud" / "documents.db", BENCH_PERIOD, static_cast<int>(state.range(0)));
    // The seconds from the program's construction to home's first frame.
    const auto start = [&](const std::filesystem::path& data) {
        DocumentDatabase::SetDefaultInstance(nullptr);
        const auto begin = std::chrono::steady_clock::now();
        AppOptions options;
        options.dataDir = data;
        try {
            auto app = BenchApp::Boot(options, OnHome, "home");
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            app->Shutdown();
            return took;
        } catch (const std::exception&) {
            return -1.0;
        }
    };
    double program = 0, baseline = 0;
    int rounds = 0;
    for (auto _ : state) {
        const double bare = start(empty);
        const double took = start(board);
        if (bare < 0 || took < 0) {
            state.SkipWithError("the program never reached home");
            return;
        }
        baseline += bare;
        program += took;
        ++rounds;
        state.SetIterationTime(took);
    }
    DocumentDatabase::SetDefaultInstance(nullptr);
    state.counters["board_ms"] = program * 1000 / rounds;
    state.counters["empty_board_ms"] = baseline * 1000 / rounds;
    state.counters["ratio"] = program / baseline;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(board / "cloud" / "documents.db")) / 1e6;
}
BENCHMARK(BM_StartToHomeWithBoard)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
