#include "platform/device/DeviceAnswer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Timers.h"

void DeviceAnswer::Later(double delaySeconds, std::function<void()> answer)
{
    const double delay = std::isfinite(delaySeconds) ? std::max(0.0, delaySeconds) : 0.0;
    // A timer fires at the earliest in this frame's timer phase; the queue then runs
    // it at the start of the next frame, so the caller has always returned.
    Timers::After(delay, [answer = std::move(answer)]() mutable { MainThreadQueue::Post(std::move(answer)); });
}
