#include "engine/NBackTimer.h"

#include <climits>
#include <cmath>

#include "frame/ServiceManager.h"
#include "platform/core/Async.h"
#include "platform/core/Log.h"
#include "platform/core/Timers.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/DisposableExtensions.h"
#include "platform/reactive/Observable.h"

namespace {

constexpr double FINISH_WAIT = 1.5;

// Whole trials only; a count that cannot be computed is no trial at all.
// An interval that is not a positive number has no ticks to wait for.
bool Ticks(double interval) { return interval > 0 && std::isfinite(interval); }

std::int32_t TrialCount(double duration, double interval)
{
    if (!Ticks(interval)) {
        return 0;
    }
    const double n = std::trunc(duration / interval);
    if (!(n > 0)) {
        return 0;
    }
    return n >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(n);
}

} // namespace

NBackTimer::NBackTimer(INBackTimerView& view) : _timeView(&view), _loadView(ServiceManager::Resolve<ILoadingService>())
{}

NBackTimer::~NBackTimer()
{
    // Ends the ticks; the view may already be gone, so it is not told.
    if (auto source = std::move(_tokenSource)) {
        source->Cancel();
    }
}

void NBackTimer::StartCountDown(
    double duration, double interval, std::function<void()> onInterval, std::function<void(double)> onTimerFinish)
{
    if (_showFinish) {
        Log::Warning("NBackTimer: a count after the finish has begun is ignored");
        return;
    }
    // Two tick streams would call two trials per interval.
    if (auto running = std::move(_tokenSource)) {
        running->Cancel();
    }

    const std::int32_t n = TrialCount(duration, interval);
    const double step = Ticks(interval) ? interval : 0;
    _actualDuration = n * step;
    _totalItem = _currentItem = n;
    _onNext = std::move(onInterval);
    _onFinish = std::move(onTimerFinish);

    _timeView->Initialize(static_cast<float>(_actualDuration));
    _timeView->StartTimer();

    std::weak_ptr<void> life = _life;
    std::shared_ptr<IDisposable> ticks;
    if (step > 0) {
        ticks = Observable::Interval(step)->Subscribe([life, this](const std::int64_t&) {
            if (!life.expired()) {
                GameInterval();
            }
        });
    } else {
        // No interval to wait: the one tick that finishes comes at the next timer phase.
        auto timer = Timers::After(0, [life, this] {
            if (!life.expired()) {
                GameInterval();
            }
        });
        ticks = Disposable::Create([timer] { Timers::Cancel(timer); });
    }

    _tokenSource = std::make_unique<CancellationTokenSource>();
    DisposableExtensions::AddTo(ticks, _tokenSource->Token());
    _tokenSource->CancelAfter(step + step + _actualDuration);
}

void NBackTimer::StopCountDown()
{
    _timeView->StopTimer();
    if (auto source = std::move(_tokenSource)) {
        source->Cancel();
    }
}

void NBackTimer::GameInterval()
{
    if (_currentItem <= 0) {
        ShowFinish();
        return;
    }
    // Counted first, and the action copied, so that a callback which restarts or stops
    // the count finds the timer in order.
    --_currentItem;
    auto onNext = _onNext;
    if (onNext) {
        onNext();
    }
}

void NBackTimer::ShowFinish()
{
    if (_showFinish) {
        return;
    }
    _showFinish = true;
    _timeView->StopTimer();
    if (_loadView) {
        _loadView->ShowType1Loading();
    } else {
        Log::Warning("NBackTimer: no loading service to cover the finish");
    }
    Finish(_life, this).Forget();
}

Task<void> NBackTimer::Finish(std::weak_ptr<void> life, NBackTimer* timer)
{
    // Nothing cancels this wait; only the timer's end stops the hand-over.
    co_await Async::Delay(FINISH_WAIT);
    if (life.expired()) {
        co_return;
    }
    auto onFinish = timer->_onFinish;
    if (onFinish) {
        onFinish(timer->_actualDuration);
    }
}
