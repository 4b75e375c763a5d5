/*
 * Turns the engine's repeating timer into a stream of tick numbers: Interval checks the period,
 * and each Subscribe starts its own timer and counter and returns the Subscription that cancels
 * it.
 */
#include "platform/reactive/Observable.h"

#include <stdexcept>
#include <string>

#include "platform/core/Timers.h"
#include "platform/reactive/Subscription.h"

namespace {

class IntervalObservable final : public IObservable<std::int64_t> {
public:
    explicit IntervalObservable(double seconds) : _seconds(seconds) {}

    std::shared_ptr<IDisposable> Subscribe(
        std::function<void(const std::int64_t&)> onNext, std::function<void()>) override
    {
        // The cell is shared because the release action is built before Every has returned the id
        // it must cancel.
        auto timer = std::make_shared<Timers::TimerId>(0);
        auto subscription = std::make_shared<Subscription>([timer] { Timers::Cancel(*timer); });
        *timer = Timers::Every(_seconds, [onNext = std::move(onNext), count = std::int64_t{0}, subscription]() mutable {
            const std::int64_t tick = count++;
            // IsLive cancels the timer from here when the tied owner has gone.
            if (subscription->IsLive() && onNext) {
                onNext(tick);
            }
        });
        return subscription;
    }

private:
    double _seconds;
};

} // namespace

std::shared_ptr<IObservable<std::int64_t>> Observable::Interval(double seconds)
{
    // A zero period would make the engine timer a one-shot, and a NaN would never fire.
    if (!(seconds > 0)) {
        throw std::invalid_argument("interval period must be positive, got " + std::to_string(seconds));
    }
    return std::make_shared<IntervalObservable>(seconds);
}
