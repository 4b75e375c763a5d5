#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

// One frame's update of many running tweens, as on a busy screen.
static void BM_UpdateRunningTweens(benchmark::State& state)
{
    FrameLoop::Reset();
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        Tweens::To<float>([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1, 1e9)
            .SetEase(Ease::OutQuint);
    }
    FrameLoop::UseVirtualClock(60);
    FrameLoop::RunFrame(); // past the frame they were made in
    for (auto _ : state) {
        FrameLoop::RunFrame();
        benchmark::DoNotOptimize(values.data());
    }
    if (values[0] <= 0) {
        state.SkipWithError("the tweens did not move");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    TweenManager::Clear();
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(10)->Arg(100)->Arg(1000);

// A short feedback sequence made, played to its end and dropped, as each answer does.
static void BM_FeedbackSequenceLifetime(benchmark::State& state)
{
    FrameLoop::Reset();
    FrameLoop::UseVirtualClock(60);
    float scale = 1;
    for (auto _ : state) {
        auto to = [&](float end) {
            return Tweens::To<float>([&] { return scale; }, [&](float v) { scale = v; }, end, 0.1);
        };
        Tweens::NewSequence().Append(to(1.3f)).Append(to(1));
        FrameLoop::RunFrames(14);
    }
    if (TweenManager::Count() != 0 || scale != 1) {
        state.SkipWithError("the sequence did not finish");
    }
}
BENCHMARK(BM_FeedbackSequenceLifetime);
