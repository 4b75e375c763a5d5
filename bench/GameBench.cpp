#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "app/App.h"
#include "bench/BenchApp.h"
#include "data/TableSetting.h"
#include "frame/ScreenManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoiceSource.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// The program booted headless onto a game screen whose run lasts far longer than the
// benchmark, a few trials in, its cells lighting and fading.
class GameInProgress {
public:
    explicit GameInProgress(bool game = true)
    {
        AppOptions options;
        options.dataDir = _dir.Path();
        _app = BenchApp::Boot(
            options, [] { return ScreenManager::Instance() && ScreenManager::Instance()->CurrentScreen(); },
            "its first screen", 30);
        TableSetting::Update(TableSetting::NLEVEL, "2");
        TableSetting::Update(TableSetting::DURATION, "100000");
        TableSetting::Update(TableSetting::INTERVAL, "2");
        if (game) {
            ScreenManager::Instance()->ShowScreen(ScreenName::Main);
        }
        FrameLoop::RunFor(9);
    }
    ~GameInProgress() { _app->Shutdown(); }

private:
    TempDir _dir;
    std::unique_ptr<App> _app;
};

} // namespace

// One frame of the game screen mid-session: input, components, timers and tweens, no drawing.
static void BM_GameFrameWithoutRendering(benchmark::State& state)
{
    GameInProgress game;
    for (auto _ : state) {
        FrameLoop::RunFrame();
    }
}
BENCHMARK(BM_GameFrameWithoutRendering)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the software renderer into a window-sized picture; against
// the splash screen's, the floor of any frame drawn.
static void BM_GameFrameSoftwareRendered(benchmark::State& state)
{
    GameInProgress game(state.range(0) == 1);
    auto device = RenderDevice::CreateHeadless(Screen::Width(), Screen::Height());
    for (auto _ : state) {
        FrameLoop::RunFrame();
        device->BeginFrame(UiRenderer::BACKGROUND);
        UiRenderer::Draw(*device);
        device->EndFrame();
    }
}
BENCHMARK(BM_GameFrameSoftwareRendered)->ArgName("game")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the frame that starts a letter to the moment the audio device's callback has
// mixed its first sample into the buffer it hands the speaker. A one-frame marker clip
// started beside the letter ends as soon as it is mixed, which is when the letter's
// first sample went out with it. Beside it, the floor that the device's period sets
// (half a period on average, a whole one at worst), and what the player hears: the
// buffer then plays out for one more period before the next one is asked for.
static void BM_LetterOnsetToFirstSampleInTheDeviceBuffer(benchmark::State& state)
{
    AudioMixer mixer;
    std::unique_ptr<SdlAudioDevice> device;
    try {
        device = SdlAudioDevice::Open(mixer);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto letter = AudioClip::LoadWav(Paths::PackagedDataPath() / "Audios" / "LetterEn0.wav");
    auto marker = std::make_shared<const AudioClip>("Marker", mixer.SampleRate(), 1, std::vector<float>{0.0f});
    AudioVoiceSource voice(mixer);
    AudioVoiceSource probe(mixer);
    voice.SetClip(letter);
    double worst = 0, total = 0;
    int rounds = 0;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(0, 30000);
    for (auto _ : state) {
        // Uneven pauses, so starts fall anywhere in the device's period.
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        const auto start = std::chrono::steady_clock::now();
        voice.Play();
        probe.PlayOneShot(marker);
        while (probe.IsPlaying()) {
            std::this_thread::yield();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, seconds);
        total += seconds;
        ++rounds;
        state.SetIterationTime(seconds);
    }
    const double period = static_cast<double>(SdlAudioDevice::BUFFER_FRAMES) / mixer.SampleRate();
    state.counters["mean_ms"] = total * 1000 / rounds;
    state.counters["worst_ms"] = worst * 1000;
    state.counters["floor_mean_ms"] = period * 1000 / 2;
    state.counters["floor_worst_ms"] = period * 1000;
    state.counters["heard_mean_ms"] = (total / rounds + period) * 1000;
    state.counters["heard_worst_ms"] = (worst + period) * 1000;
}
BENCHMARK(BM_LetterOnsetToFirstSampleInTheDeviceBuffer)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
