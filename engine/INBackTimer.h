#pragma once

#include <functional>

// Paces a session: one call per trial, then the finish.
class INBackTimer {
public:
    virtual ~INBackTimer() = default;
    // `duration` and `interval` in seconds.
    virtual void StartCountDown(double duration, double interval, std::function<void()> onInterval,
        std::function<void(double)> onTimerFinish) = 0;
    virtual void StopCountDown() = 0;
    virtual bool InExam() const = 0;
};
