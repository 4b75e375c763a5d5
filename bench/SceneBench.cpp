/*
 * Measures a screen from inside and the whole program from outside. The first two benchmarks build
 * a screen in this process and step it on a virtual clock, without and with drawing; the scene is
 * global, so each unloads it before returning. The other two launch the program as a child
 * process, time its run or read its memory from /proc, and wait for it to exit. Each of these
 * gives the child its own data folder under the temporary directory and removes it at the end.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/FrameLoop.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

extern char** environ;

namespace {

GameObject* Child(const std::string& name, GameObject* parent, Vector2 at, Vector2 size)
{
    auto* o = GameObject::Create(name, parent);
    o->Transform()->SetAnchoredPosition(at);
    o->Transform()->SetSizeDelta(size);
    return o;
}

// A screen of about 200 objects: a header, 38 rows of a button with an icon, two
// labels and a badge, and a footer of buttons.
int BuildScreen()
{
    Screen::SetSize(540, 960);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* screen = Child("Screen", canvas, {0, 0}, {1080, 1920});
    screen->AddComponent<CanvasGroup>();
    screen->AddComponent<Image>()->SetColor(Color::FromBytes(245, 246, 248));
    auto* title = Child("Title", screen, {0, 880}, {900, 120})->AddComponent<Text>();
    title->SetText("Leaderboard");
    title->SetFontSize(72);
    auto* list = Child("List", screen, {0, 0}, {1000, 1600});
    int count = 5;
    for (int i = 0; i < 38; ++i) {
        // Rows are 36 high at a pitch of 40, from y = 760 for the first to 760 - 37 * 40 = -720
        // for the last, which keeps them all within the list's 1600 units.
        auto* row = Child("Row" + std::to_string(i), list, {0, 760 - i * 40.0f}, {1000, 36});
        row->AddComponent<Image>()->SetColor(i % 2 ? Color::White() : Color::FromBytes(235, 238, 242));
        row->AddComponent<Button>();
        Child("Icon", row, {-460, 0}, {30, 30})->AddComponent<Image>()->SetColor(Color::FromBytes(59, 130, 246));
        auto* name = Child("Name", row, {-200, 0}, {400, 36})->AddComponent<Text>();
        name->SetText("Player " + std::to_string(i + 1));
        name->SetFontSize(28);
        auto* score = Child("Score", row, {300, 0}, {200, 36})->AddComponent<Text>();
        score->SetText(std::to_string(1000 - i * 17));
        score->SetFontSize(28);
        Child("Badge", row, {440, 0}, {40, 30})->AddComponent<Image>()->SetColor(Color::FromBytes(250, 204, 21));
        count += 5;
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = Child("Tab" + std::to_string(i), screen, {-300.0f + i * 300, -880}, {280, 120});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        Child("Label", b, {0, 0}, {280, 120})->AddComponent<Text>()->SetText("Tab");
        count += 2;
    }
    return count;
}

std::filesystem::path Program() { return BRIMVALE_PROGRAM; }

// Starts the program in a window on the dummy video driver; returns its pid.
pid_t Launch(const std::vector<std::string>& args)
{
    // Owns the argument text for the spawn call. The pointers collected below point into these
    // strings, so the vector must not grow or change once they are taken, and the loop has to go
    // by reference, as pointers into copies would dangle.
    std::vector<std::string> all{Program().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    // The argument array has no length of its own; the null pointer marks its end.
    argv.push_back(nullptr);
    // Set in this process and passed on through `environ`, so it must come before the spawn; it
    // stays set for benchmarks that run later.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is the child's standard error; sending it to /dev/null keeps its messages out
    // of the benchmark's own output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Looks through the process's status file for a line such as "VmRSS: 51200 kB" and returns its
// number, here 51200. Returns -1 when the file can't be read or has no such line.
long ResidentKilobytes(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
        // Drops the rest of the line, so that the next word read is again a line's key.
        in.ignore(1 << 20, '\n');
    }
    return -1;
}

} // namespace

// One frame of lifecycle work (updates, the buttons' state) on a 200-object screen,
// without drawing.
static void BM_FrameWithoutRendering(benchmark::State& state)
{
    FrameLoop::UseVirtualClock();
    state.counters["objects"] = BuildScreen();
    // Two frames run untimed, so work that only the first frames do stays out of the figure.
    FrameLoop::RunFrames(2);
    for (auto _ : state) {
        FrameLoop::RunFrame();
    }
    // The library may call this function several times while it settles on an iteration count, and
    // without this each call would add another screen to the last.
    SceneManager::UnloadAll();
}
BENCHMARK(BM_FrameWithoutRendering)->Unit(benchmark::kMillisecond);

// The same screen drawn by the software renderer at 540 x 960.
static void BM_FrameSoftwareRendered(benchmark::State& state)
{
    FrameLoop::UseVirtualClock();
    BuildScreen();
    auto device = RenderDevice::CreateHeadless(540, 960);
    for (auto _ : state) {
        // The update comes first, so the drawing shows this frame's state; the figure therefore
        // holds lifecycle work and drawing together.
        FrameLoop::RunFrame();
        device->BeginFrame(Color::White());
        UiRenderer::Draw(*device);
        device->EndFrame();
    }
    SceneManager::UnloadAll();
}
BENCHMARK(BM_FrameSoftwareRendered)->Unit(benchmark::kMillisecond);

// From launching the program to its first frame drawn in the window, and out.
static void BM_StartToFirstFrame(benchmark::State& state)
{
    // Kept across the iterations and removed only after the last, so later launches find what
    // earlier ones left in it.
    const auto data = std::filesystem::temp_directory_path() / "brimvale-bench-start";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = Launch({"--data-dir", data.string(), "--run-for", "0"});
        int status = 0;
        // Waits for the child's exit, so the time includes its shutdown, and reaps it so that no
        // zombie is left.
        waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The exit code means something only after a normal exit, so that is tested first; a child
        // ended by a signal counts as failed too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Resident memory of the program a second after start, with its one screen shown.
static void BM_ResidentMemory(benchmark::State& state)
{
    const auto data = std::filesystem::temp_directory_path() / "brimvale-bench-memory";
    long kb = 0;
    for (auto _ : state) {
        pid_t pid = Launch({"--data-dir", data.string(), "--run-for", "2"});
        // The reading has to fall within the child's two-second run: sleeping one second leaves
        // about another before it quits, and an ended process has no VmRSS line to read.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        kb = ResidentKilobytes(pid);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    state.counters["resident_MB"] = kb / 1024.0;
    std::filesystem::remove_all(data);
}
// The result is the counter, not the time, so one launch is enough.
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
