/*
 * Times AudioMixer rendering buffers of 1024 frames with 1, 4 or 16 voices playing one shared
 * clip. The voices are started before the loop and again, off the clock, whenever they have run
 * out. Items are counted in frames, so the reported rate is frames per second.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoiceSource.h"

namespace {

std::shared_ptr<const AudioClip> Tone(int frames)
{
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) {
        s[i] = 0.1f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / 44100));
    }
    return std::make_shared<const AudioClip>("Tone", 44100, 1, std::move(s));
}

} // namespace

// One device buffer with the given number of voices sounding, at an uneven pitch so
// every frame interpolates.
static void BM_RenderBuffer(benchmark::State& state)
{
    AudioMixer mixer;
    AudioVoiceSource source{mixer};
    source.SetPitch(1.37f);
    const auto clip = Tone(44100 * 60);
    const auto restart = [&] {
        for (int i = 0; i < state.range(0); ++i) {
            source.PlayOneShot(clip);
        }
    };
    restart();
    std::vector<float> buffer(1024 * AudioMixer::CHANNELS);
    for (auto _ : state) {
        // Without this a long run would go on to time a mixer with nothing to play.
        if (!source.IsPlaying()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        mixer.Render(buffer.data(), 1024);
        // Keeps the compiler from dropping work whose result is never read.
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_RenderBuffer)->Arg(1)->Arg(4)->Arg(16);
