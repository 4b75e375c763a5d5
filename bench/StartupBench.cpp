// Start-up and quitting, each beside what the bare libraries need for the same: a bare
// SDL program that opens a window, draws the splash's two lines and opens a SQLite file,
// in its first frame or on the program's timeline.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgramRun.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/AppInfo.h"
#include "platform/render/Font.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::filesystem::path Self() { return std::filesystem::read_symlink("/proc/self/exe"); }
std::filesystem::path Program() { return Self().parent_path().parent_path() / "brimvale"; }
// The bare SDL program beside it (support/BareSplash.cpp).
std::filesystem::path Bare() { return Self().parent_path() / "bench_bare_splash"; }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Report(benchmark::State& state, double program, double baseline, int rounds)
{
    state.counters["program_ms"] = program * 1000 / rounds;
    state.counters["baseline_ms"] = baseline * 1000 / rounds;
    state.counters["ratio"] = baseline > 0 ? program / baseline : 0;
}

} // namespace

// The program in a window, from launch to the first frame that shows the splash's
// content and out, beside the bare program's launch to its two lines and out. The
// splash fades in from transparent, so its content shows from the frame after the
// one it is built in; the script waits for the frame that drew the wordmark with some
// opacity and ends with that frame, as the bare program ends after showing its lines,
// and --run-for fails the run when none did within its seconds. The bare program
// shows its lines in its first frame; the same bare program on the program's timeline
// (a first frame of background alone, its lines one display period later, made
// meanwhile) stands beside, with its own ratios: it does the same work as the program
// on both clocks, so `ratio_same_timeline` and `cpu_ratio_same_timeline` compare like
// with like, while `ratio` and `cpu_ratio` hold the program to the plain bare program,
// which draws once and skips the first frame. Medians of the launches, as the
// machine's other work lengthens a few; the processor time is the whole process's,
// threads included.
static void BM_LaunchToSplashContentAndQuit(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    const auto data = (dir / "data").string();
    const auto script = (dir / "script.txt").string();
    std::ofstream(script) << "wait-visible ScreenCanvas/ScreenSplashView/Wordmark\n";
    const std::vector<std::string> program = {
        Program().string(), "--data-dir", data, "--script", script, "--run-for", "5"};
    const std::vector<std::string> bare = {
        Bare().string(), Font::DefaultPath().string(), AppInfo::Version(), dir.Path().string()};
    std::vector<std::string> bareOnTimeline = bare;
    bareOnTimeline.push_back("same-timeline");
    // A first start makes the store; the launches measured are a returning player's.
    if (!RunProgram(program).Ok()) {
        state.SkipWithError("the program failed, or the splash showed no content");
        return;
    }
    std::vector<double> ours, theirs, timeline, oursCpu, theirsCpu, timelineCpu;
    for (auto _ : state) {
        const auto baseline = RunProgram(bare);
        const auto onTimeline = RunProgram(bareOnTimeline);
        const auto run = RunProgram(program);
        if (!baseline.Ok() || !onTimeline.Ok() || !run.Ok()) {
            state.SkipWithError("a program failed, or the splash showed no content");
            return;
        }
        theirs.push_back(baseline.seconds);
        timeline.push_back(onTimeline.seconds);
        ours.push_back(run.seconds);
        theirsCpu.push_back(baseline.cpuSeconds);
        timelineCpu.push_back(onTimeline.cpuSeconds);
        oursCpu.push_back(run.cpuSeconds);
        state.SetIterationTime(run.seconds);
    }
    state.counters["program_ms"] = Median(ours) * 1000;
    state.counters["baseline_ms"] = Median(theirs) * 1000;
    state.counters["ratio"] = Median(ours) / Median(theirs);
    state.counters["program_cpu_ms"] = Median(oursCpu) * 1000;
    state.counters["baseline_cpu_ms"] = Median(theirsCpu) * 1000;
    state.counters["cpu_ratio"] = Median(theirsCpu) > 0 ? Median(oursCpu) / Median(theirsCpu) : 0;
    state.counters["same_timeline_baseline_ms"] = Median(timeline) * 1000;
    state.counters["ratio_same_timeline"] = Median(ours) / Median(timeline);
    state.counters["same_timeline_baseline_cpu_ms"] = Median(timelineCpu) * 1000;
    state.counters["cpu_ratio_same_timeline"] = Median(timelineCpu) > 0 ? Median(oursCpu) / Median(timelineCpu) : 0;
}
BENCHMARK(BM_LaunchToSplashContentAndQuit)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The libraries the program loads on its way to the splash: what the dynamic loader
// maps before main() runs, beside the bare SDL program's.
static void BM_LibrariesLoaded(benchmark::State& state)
{
    const auto count = [](const std::string& program) {
        const std::string command = "LD_TRACE_LOADED_OBJECTS=1 " + program + " 2>/dev/null";
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            return -1;
        }
        int lines = 0;
        bool pq = false;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            ++lines;
            pq = pq || std::strstr(buffer, "libpq") != nullptr;
        }
        pclose(pipe);
        return pq ? -lines : lines;
    };
    int program = 0, baseline = 0;
    for (auto _ : state) {
        program = count(Program().string());
        baseline = count(Bare().string());
    }
    if (program < 0) {
        state.SkipWithError("the program loads libpq at its start");
        return;
    }
    state.counters["program_libraries"] = program;
    state.counters["baseline_libraries"] = baseline;
    state.counters["ratio"] = baseline > 0 ? static_cast<double>(program) / baseline : 0;
}
BENCHMARK(BM_LibrariesLoaded)->Iterations(1);

// Opening the font as the program does, beside SDL_ttf opening the file itself.
static void BM_FontOpen(benchmark::State& state)
{
    TTF_Init();
    const auto path = Font::DefaultPath();
    double program = 0, baseline = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        TTF_Font* bare = TTF_OpenFontIndex(path.c_str(), 12, 0);
        TTF_CloseFont(bare);
        baseline += Since(start);
        start = Clock::now();
        {
            Font font(path);
            benchmark::DoNotOptimize(font.Height(12));
        }
        const double took = Since(start);
        program += took;
        ++rounds;
        state.SetIterationTime(took);
    }
    Report(state, program, baseline, rounds);
}
BENCHMARK(BM_FontOpen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Closing the program's audio output after it has played a while, and opening it
// again, beside SDL closing and opening its device by itself with the program's buffer:
// the program's close runs off its caller's path, so the figure takes it to its end,
// where the next open may start. What quitting waits for stands beside.
static void BM_AudioCloseAndReopen(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    double program = 0, baseline = 0, callerWait = 0;
    int rounds = 0;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::CHANNELS;
    want.samples = static_cast<Uint16>(SdlAudioDevice::BUFFER_FRAMES);
    want.callback = [](void*, Uint8* stream, int length) { std::memset(stream, 0, length); };
    for (auto _ : state) {
        // One after the other: the dummy driver has a single device.
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_AudioDeviceID bare = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        SDL_PauseAudioDevice(bare, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        auto start = Clock::now();
        SDL_CloseAudioDevice(bare);
        bare = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        baseline += Since(start);
        SDL_CloseAudioDevice(bare);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (bare == 0) {
            state.SkipWithError("SDL could not open its device again");
            return;
        }

        auto device = SdlAudioDevice::Open(AudioMixer::Main());
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        start = Clock::now();
        device.reset();
        callerWait += Since(start);
        device = SdlAudioDevice::Open(AudioMixer::Main());
        const double took = Since(start);
        device.reset();
        program += took;
        ++rounds;
        state.SetIterationTime(took);
    }
    Report(state, program, baseline, rounds);
    state.counters["caller_wait_ms"] = callerWait * 1000 / rounds;
}
BENCHMARK(BM_AudioCloseAndReopen)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
