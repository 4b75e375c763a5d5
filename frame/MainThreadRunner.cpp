/*
 * Carries work from any thread to the main one. RunMethod appends to a locked, process-wide queue,
 * and a frame-loop hook, put in place when a runner wakes, drains it. Routines differ: they run on
 * the runner itself and so need a live one.
 */
#include "frame/MainThreadRunner.h"

#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
};

Queue& TheQueue()
{
    // Never deleted, so the mutex outlives static destruction. The local static is initialised
    // once even if two threads post first at the same time.
    static Queue* queue = new Queue(); // workers may post while the process ends
    return *queue;
}

} // namespace

void MainThreadRunner::RunMethod(std::function<void()> action)
{
    if (!action) {
        return;
    }
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

void MainThreadRunner::RunMethod(std::weak_ptr<const void> owner, std::function<void()> action)
{
    // Checked before wrapping, because the lambda below is never empty and would pass the other
    // overload's test.
    if (!action) {
        return;
    }
    RunMethod([owner = std::move(owner), action = std::move(action)] {
        if (!owner.expired()) {
            action();
        }
    });
}

std::size_t MainThreadRunner::Drain()
{
    auto& q = TheQueue();
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> action;
        {
            // Held only while taking one action. An action may call RunMethod itself, and
            // std::mutex cannot be locked twice by one thread.
            std::lock_guard lock(q.mutex);
            if (q.actions.empty()) {
                return ran;
            }
            action = std::move(q.actions.front());
            q.actions.pop_front();
        }
        // Counted before running: three actions of which the second throws give 3, and one skipped
        // for an expired owner counts too.
        ++ran;
        try {
            action();
        } catch (const std::exception& e) {
            // One failing action must not take the rest of the queue with it.
            Log::Error(std::string("A queued main-thread action failed: ") + e.what());
        } catch (...) {
            Log::Error("A queued main-thread action failed");
        }
    }
}

// A snapshot: workers may add more at once, and an action now running is no longer counted.
std::size_t MainThreadRunner::Pending()
{
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

MainThreadRunner* MainThreadRunner::Instance()
{
    auto* runner = _instance.Get();
    // A runner already marked destroyed counts as none, even if the handle still reaches it.
    return runner && !runner->IsDestroyed() ? runner : nullptr;
}

Routine MainThreadRunner::StartRoutine(Routine::Body routine)
{
    auto* runner = Instance();
    if (!runner) {
        throw std::logic_error("no main-thread runner to start a routine on");
    }
    return Routine::Start(*runner, std::move(routine));
}

void MainThreadRunner::StopRoutine(Routine& routine) { routine.Stop(); }

void MainThreadRunner::Awake()
{
    auto* other = Instance();
    // The newest runner wins and the older one's whole object goes; queued actions are unaffected.
    if (other && other != this) {
        GameObject::Destroy(other->GameObject());
    }
    _instance = this;
    EnsureHook();
}

void MainThreadRunner::EnsureHook()
{
    // Kept across runners, so a second Awake adds no second hook, yet one the frame loop no longer
    // has is added again.
    static int hook = 0;
    if (!FrameLoop::HasHook(hook)) {
        hook = FrameLoop::AddHook(FramePhase::Queue, [] { Drain(); });
    }
}
