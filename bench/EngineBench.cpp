/*
 * Times the exam engine without a screen or a real countdown: drawing trials, judging them,
 * handling one press and scoring a session. Stub timer and view stand in for the exam's
 * collaborators, so a press costs only the engine's work. The replaced global operator new at the
 * end bumps a shared counter, and two of the benchmarks report allocations as the difference
 * between two readings of it.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/BenchStore.h"
#include "engine/ExamResult.h"
#include "engine/NBackExam.h"
#include "engine/QuestManager.h"
#include "platform/core/Random.h"

namespace {

// Only ever grows, since the deletes leave it alone: a difference of two readings counts calls to
// new, not blocks still held.
std::atomic<long long> allocations{0};

// A clock that is always mid-session, so that every press is judged.
class RunningTimer final : public INBackTimer {
public:
    // Both callbacks are dropped, so no tick or end of countdown ever reaches the exam.
    void StartCountDown(double, double, std::function<void()>, std::function<void(double)>) override {}
    void StopCountDown() override {}
    bool InExam() const override { return true; }
};

class SilentView final : public IExamView {
public:
    void OnReceiveQuest(QuestPtr) override {}
    void OnQuestResult(EnumQuestType, EnumQuestResult) override {}
    void OnReceiveExamResult(std::shared_ptr<ExamResult>) override {}
};

constexpr int TRIALS = 15;

// Sessions of 15 trials on one manager, as a game screen plays them.
struct Sessions {
    QuestManager manager{1, 2, &Random::Value};
    int trial = 0;

    // Calls 1 to 15 draw from one session; the 16th finds trial at 15, resets the manager and sets
    // trial to 1, because the quest it then draws is already the new session's first.
    QuestPtr Next()
    {
        if (trial++ == TRIALS) {
            manager.Init();
            trial = 1;
        }
        return manager.GetNextQuest();
    }
};

void DrawTrial(benchmark::State& state)
{
    BenchStore store;
    Sessions sessions;
    // Read after the store and sessions are built, so their setup is not counted; the Init at each
    // session change is.
    const long long before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sessions.Next());
    }
    state.counters["allocations_per_trial"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(DrawTrial);

void DrawAndJudgeTrial(benchmark::State& state)
{
    BenchStore store;
    Sessions sessions;
    QuestManager& manager = sessions.manager;
    for (auto _ : state) {
        // Asked before the draw, while the previous trial is still the latest; on the first pass
        // nothing has been drawn yet.
        benchmark::DoNotOptimize(manager.IsForgetAnswer(EnumQuestType::Sound));
        benchmark::DoNotOptimize(manager.IsForgetAnswer(EnumQuestType::Position));
        benchmark::DoNotOptimize(sessions.Next());
        benchmark::DoNotOptimize(manager.NeedAnswer(EnumQuestType::Sound));
        benchmark::DoNotOptimize(manager.NeedAnswer(EnumQuestType::Position));
        benchmark::DoNotOptimize(manager.AnswerResult(EnumQuestType::Sound));
        benchmark::DoNotOptimize(manager.AnswerResult(EnumQuestType::Position));
    }
}
BENCHMARK(DrawAndJudgeTrial);

// One press through the driver, with the allocations it makes.
void Press(benchmark::State& state)
{
    BenchStore store;
    SilentView view;
    auto manager = std::make_shared<QuestManager>(1, 2, [] { return 0.0f; });
    NBackExam exam(view, manager, std::make_shared<RunningTimer>());
    exam.Start();
    // The stub timer never advances the exam, so the quests are drawn by hand on the manager it
    // shares.
    for (int k = 0; k < 3; ++k) {
        manager->GetNextQuest();
    }
    long long allocated = 0;
    long long presses = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        exam.OnAnswer(EnumQuestType::Sound);
        allocated += allocations.load() - before;
        ++presses;
    }
    state.counters["allocations_per_press"] = static_cast<double>(allocated) / static_cast<double>(presses);
}
BENCHMARK(Press);

void ScoreSession(benchmark::State& state)
{
    BenchStore store;
    ExamResult result;
    // Ends as four correct and one wrong for sound, four correct and one miss for position.
    for (int i = 0; i < 4; ++i) {
        result.Answer(EnumQuestType::Sound, EnumQuestResult::Correct);
        result.Answer(EnumQuestType::Position, EnumQuestResult::Correct);
    }
    result.Answer(EnumQuestType::Sound, EnumQuestResult::Wrong);
    result.Answer(EnumQuestType::Position, EnumQuestResult::Miss);
    for (auto _ : state) {
        result.GenerateScore();
        benchmark::DoNotOptimize(result.IsPassed());
        benchmark::DoNotOptimize(result.ShouldLevelUp());
        benchmark::DoNotOptimize(result.ShouldLevelDown());
    }
}
BENCHMARK(ScoreSession);

} // namespace

// Counts what the program allocates. Kept out of line: inlined, a malloc or free next
// to a new expression looks mismatched to the compiler.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would pass for exhausted memory, so a zero size asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
