// Start-up and quitting, each beside what the bare libraries need for the same: a
// program that opens a window, a font, draws one line and opens a SQLite file.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ProgramIdentity.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/render/Font.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The bare program: a window with one line of text shown once, and a SQLite file
// opened; then the same teardown as the program's, which leaves SDL's subsystems to the
// process's end, as the program does.
int BareProgram(const char* folder)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    TTF_Font* font = TTF_OpenFont(Font::DefaultPath().c_str(), 28);
    if (!window || !renderer || !font) {
        return 1;
    }
    sqlite3* db = nullptr;
    sqlite3_open((std::string(folder) + "/bare.db").c_str(), &db);
    sqlite3_exec(db, "create table if not exists t(a); select count(*) from t", nullptr, nullptr, nullptr);
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Brimvale", SDL_Color{20, 20, 20, 255});
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
    SDL_SetRenderDrawColor(renderer, 245, 246, 248, 255);
    SDL_RenderClear(renderer);
    SDL_Rect at{20, 20, line->w, line->h};
    SDL_RenderCopy(renderer, text, nullptr, &at);
    SDL_RenderPresent(renderer);
    sqlite3_close(db);
    SDL_DestroyTexture(text);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::filesystem::path Program()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "brimvale";
}

// Runs a program to its end on the dummy drivers; the seconds it took, or -1 on failure.
double RunToEnd(std::vector<std::string> all)
{
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = Since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

void Report(benchmark::State& state, double program, double baseline, int rounds)
{
    state.counters["program_ms"] = program * 1000 / rounds;
    state.counters["baseline_ms"] = baseline * 1000 / rounds;
    state.counters["ratio"] = baseline > 0 ? program / baseline : 0;
}

} // namespace

// The program in a window, from launch to the first frame that shows the splash's
// content and out, beside the bare program's launch to its one line and out. The
// script lets three frames pass (the splash is built in the second, and its content
// drawn from the third) and fails the run when the splash's wordmark is not there.
static void BM_LaunchToSplashContentAndQuit(benchmark::State& state)
{
    TempDir dir;
    const auto data = (dir / "data").string();
    const auto script = (dir / "script.txt").string();
    std::ofstream(script)
        << "wait 0.001\nwait 0.001\nwait 0.001\nexpect-active ScreenCanvas/ScreenSplashView/Wordmark\n";
    double program = 0, baseline = 0;
    int rounds = 0;
    for (auto _ : state) {
        const double bare = RunToEnd({Self(), "--bare", dir.Path().string()});
        const double ours = RunToEnd({Program().string(), "--data-dir", data, "--script", script});
        if (bare < 0 || ours < 0) {
            state.SkipWithError("a program failed, or the splash showed no content");
            return;
        }
        baseline += bare;
        program += ours;
        ++rounds;
        state.SetIterationTime(ours);
    }
    Report(state, program, baseline, rounds);
}
BENCHMARK(BM_LaunchToSplashContentAndQuit)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// The libraries the program loads on its way to the splash: what the dynamic loader
// maps before main() runs, beside the bare program's.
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
        baseline = count(Self());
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

int main(int argc, char** argv)
{
    // The font's place is looked up as the program does, which needs its identity.
    ProgramIdentity::HandIn();
    if (argc == 3 && std::string(argv[1]) == "--bare") {
        return BareProgram(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
