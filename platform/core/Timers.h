#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// One-shot and repeating timers on the engine clock. They fire in the frame loop's
// timer phase, in due order, on the first frame whose time has reached them.
class Timers {
public:
    using TimerId = std::uint64_t;

    static TimerId After(double seconds, std::function<void()> action);
    // First fires `interval` after now, then every `interval`, on exact multiples. A
    // repeat that fell behind catches up in the next frame; a non-positive interval
    // fires once a frame.
    static TimerId Every(double interval, std::function<void()> action);
    static void Cancel(TimerId id);
    static bool IsPending(TimerId id);
    static std::size_t Count();

    // Fires every timer due by EngineTime::Time(). Timers made while firing wait for
    // the next frame, so a zero delay never loops within one frame.
    static void Advance();
    static void Clear();
};
