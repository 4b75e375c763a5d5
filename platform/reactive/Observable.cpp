#include "platform/reactive/Observable.h"

#include <stdexcept>
#include <string>

#include "platform/core/Timers.h"
#include "platform/reactive/Disposable.h"

namespace {

class IntervalObservable final : public IObservable<std::int64_t> {
public:
    explicit IntervalObservable(double seconds) : _seconds(seconds) {}

    std::shared_ptr<IDisposable> Subscribe(
        std::function<void(const std::int64_t&)> onNext, std::function<void()>) override
    {
        // The engine timer copies its action at each repeat, so the count lives outside it.
        auto count = std::make_shared<std::int64_t>(0);
        auto timer = Timers::Every(_seconds, [onNext = std::move(onNext), count] {
            const std::int64_t tick = (*count)++;
            if (onNext) {
                onNext(tick);
            }
        });
        return Disposable::Create([timer] { Timers::Cancel(timer); });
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
