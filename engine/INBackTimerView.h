#pragma once

// The clock's progress view.
class INBackTimerView {
public:
    virtual ~INBackTimerView() = default;
    // The bar spans the played duration, in seconds.
    virtual void Initialize(float duration) = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
};
