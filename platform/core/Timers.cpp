#include "platform/core/Timers.h"

#include <map>
#include <unordered_map>

#include "platform/core/EngineTime.h"

namespace {

// Frame times of a virtual clock are exact, but sums of intervals may not be.
constexpr double kEpsilon = 1e-9;

struct Timer {
    double due;
    double interval; // 0 for one-shot
    std::function<void()> action;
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

void Schedule(std::uint64_t id, double due, double interval, std::function<void()> action)
{
    auto& s = S();
    Key key{due, s.nextSeq++};
    s.order.emplace(key, id);
    s.timers[id] = {key, Timer{due, interval, std::move(action)}};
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
    Schedule(id, EngineTime::Time() + interval, interval, std::move(action));
    return id;
}

void Timers::Cancel(TimerId id)
{
    auto& s = S();
    auto it = s.timers.find(id);
    if (it == s.timers.end()) {
        return;
    }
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
    for (;;) {
        // Timers made while firing (sequence at or past the limit) wait for the next frame.
        auto it = s.order.begin();
        while (it != s.order.end() && it->first.due <= now + kEpsilon && it->first.seq >= seqLimit) {
            ++it;
        }
        if (it == s.order.end() || it->first.due > now + kEpsilon) {
            break;
        }
        auto id = it->second;
        s.order.erase(it);
        auto node = s.timers.find(id);
        Timer timer = std::move(node->second.second);
        s.timers.erase(node);
        if (timer.interval > 0) {
            // Reschedule before firing, under the same id, so the action may cancel it.
            Key key{timer.due + timer.interval, s.nextSeq++};
            s.order.emplace(key, id);
            s.timers[id] = {key, Timer{key.due, timer.interval, timer.action}};
        }
        timer.action();
    }
}

double Timers::NextDue()
{
    auto& s = S();
    if (s.order.empty()) {
        return -1;
    }
    double d = s.order.begin()->first.due - EngineTime::Time();
    return d > 0 ? d : 0;
}

void Timers::Clear()
{
    auto& s = S();
    s.order.clear();
    s.timers.clear();
}
