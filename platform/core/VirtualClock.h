#pragma once

#include <cstdint>

#include "platform/core/IClock.h"

// Moves by exactly one frame at each frame start. Time is the frame count divided by
// the frame rate, so whole seconds land exactly (frame 120 at 60 fps is 2.0).
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(double framesPerSecond = 60.0) : _fps(framesPerSecond) {}

    double Now() override { return static_cast<double>(_frames) / _fps; }
    void BeginFrame() override
    {
        if (_started) {
            ++_frames;
        }
        _started = true;
    }
    bool IsVirtual() const override { return true; }

private:
    double _fps;
    std::int64_t _frames = 0;
    bool _started = false;
};
