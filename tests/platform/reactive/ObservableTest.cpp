/*
 * Tests timed streams and the ways a subscription can end. The clock is virtual at 60 frames a
 * second, so time passes only when a test runs frames. Subscribing to an interval starts a timer
 * and returns a handle, which is disposed by hand or tied with AddTo to a cancellation token, a
 * group or an owner's weak pointer. Tying a handle to something that has already ended disposes it
 * at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/CancellationTokenSource.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Timers.h"
#include "platform/reactive/CompositeDisposable.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/DisposableExtensions.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"

namespace {

using Tick = std::pair<std::int64_t, double>;

class ObservableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock(60);
        FrameLoop::RunFrame(); // time 0
    }

    std::shared_ptr<IDisposable> Record(double period, std::vector<Tick>& ticks)
    {
        // The vector is held by reference and must outlive the last tick. Each entry pairs the
        // stream's count with the time at which it arrived.
        return Observable::Interval(period)->Subscribe([&ticks](const std::int64_t& n) {
            ticks.push_back({n, EngineTime::Time()});
        });
    }
};

} // namespace

TEST_F(ObservableTest, IntervalCountsOnExactMultiplesOfThePeriod)
{
    std::vector<Tick> ticks;
    Record(2.2, ticks);
    // Ticks fall due at 2.2, 4.4 and 6.6; the next, at 8.8, lies past the 7 seconds run.
    FrameLoop::RunFor(7.0);
    ASSERT_EQ(ticks.size(), 3u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].first, static_cast<std::int64_t>(i));
        // The first frame at or after the multiple, never drifting by a frame per tick.
        EXPECT_NEAR(ticks[i].second, 2.2 * static_cast<double>(i + 1), 1.0 / 60);
        // The tolerance is for rounding: 2.2 seconds is exactly 132 frames, and the computed frame
        // time may fall a hair below the multiple.
        EXPECT_GE(ticks[i].second + EngineTime::EPSILON, 2.2 * static_cast<double>(i + 1));
    }
}

TEST_F(ObservableTest, EachSubscriptionHasItsOwnTimerAndEndsWhenDisposed)
{
    std::vector<Tick> early;
    std::vector<Tick> late;
    auto interval = Observable::Interval(1.0);
    auto first = interval->Subscribe([&](const std::int64_t& n) { early.push_back({n, EngineTime::Time()}); });
    FrameLoop::RunFor(0.5);
    // Subscribed at 0.5, this one ticks at 1.5, 2.5 and 3.5 and counts from 0 again. Its handle is
    // dropped and it still runs, while the first ends at 1.5 after a single tick.
    interval->Subscribe([&](const std::int64_t& n) { late.push_back({n, EngineTime::Time()}); });
    FrameLoop::RunFor(1.0); // 1.5
    first->Dispose();
    FrameLoop::RunFor(2.0); // 3.5

    ASSERT_EQ(early.size(), 1u);
    EXPECT_DOUBLE_EQ(early[0].second, 1.0);
    ASSERT_EQ(late.size(), 3u);
    EXPECT_EQ(late[0].first, 0);
    EXPECT_NEAR(late[0].second, 1.5, 1e-9);
    EXPECT_EQ(late[2].first, 2);
}

TEST_F(ObservableTest, IntervalRefusesAPeriodThatIsNotPositive)
{
    // NaN compares false with everything, so a test for "zero or less" alone would let it through.
    for (double period : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(Observable::Interval(period), std::invalid_argument) << period;
    }
}

TEST_F(ObservableTest, ATokenEndsWhatIsTiedToIt)
{
    std::vector<Tick> ticks;
    CancellationTokenSource source;
    DisposableExtensions::AddTo(Record(1.0, ticks), source.Token());
    // Halfway between the ticks at 2 and 3, so exactly two are heard whatever the order of work
    // within a frame.
    source.CancelAfter(2.5);
    FrameLoop::RunFor(5.0);
    EXPECT_EQ(ticks.size(), 2u);

    // Tied after the cancellation: ended at once.
    int disposed = 0;
    DisposableExtensions::AddTo(Disposable::Create([&] { ++disposed; }), source.Token());
    EXPECT_EQ(disposed, 1);
}

TEST_F(ObservableTest, AnOwnersGroupEndsEverythingOnce)
{
    std::vector<int> order;
    CompositeDisposable owner;
    DisposableExtensions::AddTo(Disposable::Create([&] { order.push_back(1); }), owner);
    DisposableExtensions::AddTo(Disposable::Create([&] { order.push_back(2); }), owner);
    owner.Dispose();
    // Disposing again must not run the first two actions again. The third is added to a group that
    // has already ended, so it runs immediately and comes last.
    owner.Dispose();
    DisposableExtensions::AddTo(Disposable::Create([&] { order.push_back(3); }), owner);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(owner.IsDisposed());
}

TEST_F(ObservableTest, AnOwnersLifetimeEndsWhatIsTiedToIt)
{
    auto owner = std::make_shared<int>(0);
    // A weak pointer to void lets an owner of any type serve as the lifetime without being kept
    // alive by it.
    std::weak_ptr<const void> lifetime = owner;

    std::vector<Tick> ticks;
    DisposableExtensions::AddTo(Record(1.0, ticks), lifetime);
    Subject<int> subject;
    int heard = 0;
    DisposableExtensions::AddTo(subject.Subscribe([&](const int&) { ++heard; }), lifetime);
    int disposed = 0;
    DisposableExtensions::AddTo(Disposable::Create([&] { ++disposed; }), lifetime);

    FrameLoop::RunFor(1.5);
    subject.OnNext(1);
    // Drops the only strong reference, so the lifetime expires here, before another frame has run.
    owner.reset();
    // Nothing reaches a gone owner, not even before the frame ends.
    subject.OnNext(2);
    EXPECT_FALSE(subject.HasObservers());
    // Passes the due times 2, 3 and 4, so a surviving interval would have added to the single tick
    // from time 1.
    FrameLoop::RunFor(3.0);

    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(disposed, 1);
    // The interval ended itself at its first tick after the owner went.
    EXPECT_EQ(Timers::Count(), 0u);

    // Tied to an owner already gone: ended at once.
    DisposableExtensions::AddTo(Disposable::Create([&] { ++disposed; }), lifetime);
    EXPECT_EQ(disposed, 2);
}
