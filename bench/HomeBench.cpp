#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/ProgramRun.h"
#include "data/TableSetting.h"
#include "frame/ScreenManager.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "tests/support/TempDir.h"

namespace {

bool OnHome()
{
    auto* screens = ScreenManager::Instance();
    return screens && screens->CurrentScreen() && screens->CurrentScreen()->Name() == "ScreenHomeView";
}

// Starts the program headless on `dir` and runs it to the first frame of home.
// Returns the engine time that took; the iteration's time is the work.
double StartToHome(const std::filesystem::path& dir, benchmark::State* state)
{
    AppOptions options;
    options.dataDir = dir;
    options.headless = true;
    const auto start = std::chrono::steady_clock::now();
    auto app = std::make_unique<App>(options);
    app->Start();
    FrameLoop::RunFrame();
    // The clock may carry on from an earlier run in this process.
    const double first = EngineTime::Time();
    FrameLoop::RunUntil(OnHome, 600);
    const double engine = EngineTime::Time() - first;
    if (!state) {
        TableSetting::Update(TableSetting::SHOW_HELP, "True");
    }
    if (state) {
        state->SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!OnHome()) {
            state->SkipWithError("the program never reached home");
        }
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
