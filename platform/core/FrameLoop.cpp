#include "platform/core/FrameLoop.h"

#include <array>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/EngineTime.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RealClock.h"
#include "platform/core/Timers.h"
#include "platform/core/VirtualClock.h"

namespace {

struct LoopState {
    std::unique_ptr<IClock> clock = std::make_unique<VirtualClock>();
    int nextHook = 1;
    std::array<std::map<int, std::function<void()>>, static_cast<int>(FramePhase::Count)> hooks;
    std::map<int, FramePhase> hookPhase;
    // While hooks run, removals wait here, so the running hook's map entry stays whole.
    int runningHooks = 0;
    std::vector<std::pair<FramePhase, int>> removedWhileRunning;
    std::vector<std::function<void()>> nextFrame;
    std::vector<std::function<void()>> thisFrame;
    bool quit = false;
    int exitCode = 0;
};

LoopState& S()
{
    static LoopState state;
    return state;
}

void RunHooks(FramePhase phase)
{
    auto& s = S();
    auto& hooks = s.hooks[static_cast<int>(phase)];
    // No copy per frame: hooks added meanwhile have higher ids and wait for the next
    // frame, and a removed hook is skipped and erased once no hook runs.
    const int limit = s.nextHook;
    ++s.runningHooks;
    for (auto it = hooks.begin(); it != hooks.end() && it->first < limit; ++it) {
        if (s.hookPhase.count(it->first)) {
            it->second();
        }
    }
    if (--s.runningHooks == 0) {
        for (auto [removedPhase, id] : s.removedWhileRunning) {
            s.hooks[static_cast<int>(removedPhase)].erase(id);
        }
        s.removedWhileRunning.clear();
    }
}

// On a virtual clock, a frame takes no real time, so a worker would fall far behind
// the game. Give busy workers a bounded moment to post before the clock moves on.
void WaitForWorkers()
{
    if (S().clock->IsVirtual() && BackgroundQueue::BusyJobs() > 0 && MainThreadQueue::Pending() == 0) {
        MainThreadQueue::WaitForWork(std::chrono::milliseconds(50), [] { return BackgroundQueue::BusyJobs() == 0; });
    }
}

} // namespace

void FrameLoop::SetClock(std::unique_ptr<IClock> clock) { S().clock = std::move(clock); }
void FrameLoop::UseVirtualClock(double fps) { SetClock(std::make_unique<VirtualClock>(fps)); }
void FrameLoop::UseRealClock() { SetClock(std::make_unique<RealClock>()); }
IClock& FrameLoop::Clock() { return *S().clock; }

int FrameLoop::AddHook(FramePhase phase, std::function<void()> hook)
{
    auto& s = S();
    int id = s.nextHook++;
    s.hooks[static_cast<int>(phase)].emplace(id, std::move(hook));
    s.hookPhase.emplace(id, phase);
    return id;
}

void FrameLoop::RemoveHook(int id)
{
    auto& s = S();
    auto it = s.hookPhase.find(id);
    if (it == s.hookPhase.end()) {
        return;
    }
    if (s.runningHooks > 0) {
        s.removedWhileRunning.emplace_back(it->second, id);
    } else {
        s.hooks[static_cast<int>(it->second)].erase(id);
    }
    s.hookPhase.erase(it);
}

bool FrameLoop::HasHook(int id) { return S().hookPhase.count(id) != 0; }

void FrameLoop::OnNextFrame(std::function<void()> action) { S().nextFrame.push_back(std::move(action)); }

void FrameLoop::RunFrame()
{
    auto& s = S();
    // Every way of running frames waits here, so none lets the clock outrun a worker.
    WaitForWorkers();
    s.clock->BeginFrame();
    EngineTime::BeginFrame(s.clock->Now());
    // What was asked for "next frame" during the last frame runs in this one.
    s.thisFrame.swap(s.nextFrame);

    RunHooks(FramePhase::Input);
    MainThreadQueue::Drain();
    RunHooks(FramePhase::Queue);
    RunHooks(FramePhase::Update);
    RunHooks(FramePhase::LateUpdate);
    Timers::Advance();
    auto waiting = std::move(s.thisFrame);
    s.thisFrame.clear();
    for (auto& action : waiting) {
        action();
    }
    RunHooks(FramePhase::Timers);
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Destroy);
    RunHooks(FramePhase::Render);
}

void FrameLoop::RunFrames(int count)
{
    for (int i = 0; i < count && !S().quit; ++i) {
        RunFrame();
    }
}

void FrameLoop::RunFor(double seconds)
{
    const double end = EngineTime::Time() + seconds;
    while (!S().quit && EngineTime::Time() + EngineTime::EPSILON < end) {
        RunFrame();
    }
}

bool FrameLoop::RunUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        if (S().quit) {
            return false;
        }
        RunFrame();
    }
    return condition();
}

int FrameLoop::Run(double maxSeconds, const std::function<bool()>& unpaced)
{
    auto& s = S();
    const bool paced = !s.clock->IsVirtual();
    const auto frame = std::chrono::microseconds(1000000 / 60);
    // When the frame under way began, as the pacing counts it.
    auto begun = std::chrono::steady_clock::now();
    while (!s.quit) {
        RunFrame();
        if (maxSeconds >= 0 && EngineTime::Time() + EngineTime::EPSILON >= maxSeconds) {
            break;
        }
        // A frame that asked to quit was the last: waiting after it only delays the end.
        if (!paced || s.quit) {
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        if (unpaced && unpaced()) {
            begun = now;
            continue;
        }
        begun += frame;
        if (begun > now) {
            std::this_thread::sleep_until(begun);
        } else {
            begun = now;
        }
    }
    return s.exitCode;
}

void FrameLoop::RequestQuit(int exitCode)
{
    S().quit = true;
    S().exitCode = exitCode;
}

bool FrameLoop::IsQuitRequested() { return S().quit; }
int FrameLoop::ExitCode() { return S().exitCode; }

void FrameLoop::Reset()
{
    auto& s = S();
    s.clock = std::make_unique<VirtualClock>();
    for (auto& h : s.hooks) {
        h.clear();
    }
    s.hookPhase.clear();
    // Dropped at the end, when the loop is whole again: what they hold may reach it.
    auto next = std::move(s.nextFrame);
    auto current = std::move(s.thisFrame);
    s.nextFrame.clear();
    s.thisFrame.clear();
    s.quit = false;
    s.exitCode = 0;
    Timers::Clear();
    EngineTime::Reset();
}
