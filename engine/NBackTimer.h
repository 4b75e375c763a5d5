#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/INBackTimer.h"
#include "engine/INBackTimerView.h"
#include "frame/ILoadingService.h"
#include "platform/core/CancellationTokenSource.h"
#include "platform/core/Task.h"
#include "platform/reactive/IDisposable.h"

// Calls back once per whole trial that fits into the duration, one interval apart,
// then covers the screen and hands over to the scoring 1.5 s later. Main thread only.
class NBackTimer final : public INBackTimer {
public:
    // The view must outlive the timer. The loading overlay is resolved here.
    explicit NBackTimer(INBackTimerView& view);
    NBackTimer(const NBackTimer&) = delete;
    NBackTimer& operator=(const NBackTimer&) = delete;
    ~NBackTimer() override;

    // Once a finish has begun the timer is spent, and a new count is ignored: the finish
    // still delivers the run that ended, and no run is left without one. A count that
    // is running ends before a new one starts. An interval that is no positive number plays
    // no trial and finishes at once.
    void StartCountDown(double duration, double interval, std::function<void()> onInterval,
        std::function<void(double)> onTimerFinish) override;
    // Does not reach a finish that has begun.
    void StopCountDown() override;
    // From the start until StopCountDown, through the finish and its wait.
    bool InExam() const override { return _tokenSource != nullptr; }
    // Once set, the run's result is on its way and nothing stops it.
    bool FinishBegun() const { return _showFinish; }

private:
    void GameInterval();
    void ShowFinish();
    static Task<void> Finish(std::weak_ptr<void> life, NBackTimer* timer);

    INBackTimerView* _timeView;
    std::shared_ptr<ILoadingService> _loadView;
    std::int32_t _totalItem = 0;
    std::int32_t _currentItem = 0;
    double _actualDuration = 0;
    std::function<void()> _onNext;
    std::function<void(double)> _onFinish;
    bool _showFinish = false;
    std::unique_ptr<CancellationTokenSource> _tokenSource;
    // Ticks and the finish check this before touching the timer.
    std::shared_ptr<void> _life = std::make_shared<int>(0);
};
