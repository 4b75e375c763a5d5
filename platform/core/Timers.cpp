#include "platform/core/Timers.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "platform/core/EngineTime.h"

namespace {

// How often one repeat may fire in a single frame while catching up.
constexpr int MAX_CATCH_UP = 10000;

struct Timer {
    double interval; // 0 for one-shot, negative for once a frame
    // Shared so that a repeat keeps one action, with whatever state it carries.
    std::shared_ptr<std::function<void()>> action;
    // When the timer was made; those made while firing wait for the next frame.
    std::uint64_t madeAt;
};

struct Key {
    double due;
    std::uint64_t seq;
    bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
};

struct TimerState {
    std::uint64_t nextId = 1;
    std::uint64_t nextSeq = 1;
    std::map<Key, std::uint64_t> order;
    std::unordered_map<std::uint64_t, std::pair<Key, Timer>> timers;
};

TimerState& S()
{
    static TimerState state;
    return state;
}

// Files the timer under `id`. With `madeNow`, it counts as made now, so a timer
// filed while firing waits for the next frame.
void Insert(std::uint64_t id, double due, Timer timer, bool madeNow)
{
    auto& s = S();
    Key key{due, s.nextSeq++};
    if (madeNow) {
        timer.madeAt = key.seq;
    }
    s.order.emplace(key, id);
    s.timers[id] = {key, std::move(timer)};
}

void Schedule(std::uint64_t id, double due, double interval, std::function<void()> action)
{
    Insert(id, due, Timer{interval, std::make_shared<std::function<void()>>(std::move(action)), 0}, true);
}

} // namespace

Timers::TimerId Timers::After(double seconds, std::function<void()> action)
{
    auto id = S().nextId++;
    Schedule(id, EngineTime::Time() + (seconds > 0 ? seconds : 0), 0, std::move(action));
    return id;
}

Timers::TimerId Timers::Every(double interval, std::function<void()> action)
{
    auto id = S().nextId++;
    // A non-positive interval is kept negative, the mark of a once-a-frame repeat.
    const double step = interval > 0 ? interval : -1.0;
    Schedule(id, EngineTime::Time() + (interval > 0 ? interval : 0), step, std::move(action));
    return id;
}

void Timers::Cancel(TimerId id)
{
    auto& s = S();
    auto it = s.timers.find(id);
    if (it == s.timers.end()) {
        return;
    }
    // Released once the tables are whole again: what the action holds may reach the timers.
    auto action = std::move(it->second.second.action);
    s.order.erase(it->second.first);
    s.timers.erase(it);
}

bool Timers::IsPending(TimerId id) { return S().timers.count(id) != 0; }
std::size_t Timers::Count() { return S().timers.size(); }

void Timers::Advance()
{
    auto& s = S();
    const double now = EngineTime::Time();
    const std::uint64_t seqLimit = s.nextSeq;
    std::unordered_map<std::uint64_t, int> catchUp;
    for (;;) {
        auto it = s.order.begin();
        while (it != s.order.end() && it->first.due <= now + EngineTime::EPSILON &&
            s.timers.at(it->second).second.madeAt >= seqLimit) {
            ++it;
        }
        if (it == s.order.end() || it->first.due > now + EngineTime::EPSILON) {
            break;
        }
        const auto id = it->second;
        const double due = it->first.due;
        s.order.erase(it);
        auto node = s.timers.find(id);
        Timer timer = std::move(node->second.second);
        s.timers.erase(node);
        // Repeats are filed again before firing, under the same id, so the action may
        // cancel them. One that fell behind (a long frame) catches up within this frame,
        // in due order with the other timers, so no tick is lost or reordered; one too
        // fine to ever catch up, or without a positive interval, goes on next frame.
        if (timer.interval != 0) {
            const double next = due + timer.interval;
            const bool catchesUp = timer.interval > 0 && next > due && ++catchUp[id] < MAX_CATCH_UP;
            Insert(id, next > due ? next : now, timer, !catchesUp);
        }
        (*timer.action)();
    }
}

void Timers::Clear()
{
    auto& s = S();
    auto timers = std::move(s.timers);
    s.timers.clear();
    s.order.clear();
}
