#pragma once

#include <cstdint>
#include <memory>

#include "platform/reactive/IObservable.h"

// Streams made from the engine clock.
class Observable {
public:
    // Ticks 0, 1, 2, ... every `seconds` of engine time, the first one `seconds` after
    // subscribing, on exact multiples. Ticks run in the frame loop's timer phase, so
    // they fall on frame boundaries; after a long frame the missed ones follow in that
    // frame, in order. Each subscription has its own timer. A period that is not
    // positive throws std::invalid_argument.
    static std::shared_ptr<IObservable<std::int64_t>> Interval(double seconds);
};
