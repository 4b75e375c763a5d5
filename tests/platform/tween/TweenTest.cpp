/*
 * Checks how tweens behave over time by stepping a virtual 60-frame clock and looking at the
 * values they write and the callbacks they fire. A test makes a tween over a local value, runs a
 * number of frames or seconds, then compares the value, the callback counts and sometimes the
 * manager's count of live tweens. Nothing moves between frames unless a test completes a tween by
 * hand, so expected values follow from elapsed time divided by duration. The getters, setters and
 * callbacks mostly refer to locals of the test, so those locals must outlive the frames that are
 * run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// A float with its own record of every write.
struct Recorded {
    explicit Recorded(float start = 0) : value(start) {}

    float value;
    // Filled by the tween's setter alone. A test that assigns value directly leaves no entry here,
    // so the size counts tween writes only.
    std::vector<float> writes;

    // Both lambdas hold this, so the object must stay at its address while frames run and the
    // tween is alive.
    Tween To(float end, double duration)
    {
        return Tweens::To<float>([this] { return value; },
            [this](float v) {
                value = v;
                writes.push_back(v);
            },
            end, duration);
    }
};

} // namespace

using TweenValues = TweenTest;
using TweenTiming = TweenTest;
using TweenLoops = TweenTest;
using TweenControl = TweenTest;
using TweenLinks = TweenTest;

// Half a second is 30 frames. After 29 the value is 0.1 + 0.2 * 29 / 30, about 0.2933, and the
// 30th frame must finish the tween.
TEST_F(TweenValues, LastFrameWritesTheExactEndAndCompletesOnce)
{
    Recorded x{0.1f};
    int completed = 0;
    x.To(0.3f, 0.5).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(29); // 29/60 s: one frame short of the end
    EXPECT_NEAR(x.value, 0.1f + 0.2f * 29 / 30, 1e-5);
    EXPECT_EQ(completed, 0);
    Frames(1);
    // Compared exactly: start plus difference can miss 0.3f by a rounding step, so the last write
    // has to be the end value itself.
    EXPECT_EQ(x.value, 0.3f);
    EXPECT_EQ(completed, 1);
    // Ten further frames must add no write and no completion, which shows that the finished tween
    // has left the manager.
    const auto writes = x.writes.size();
    Frames(10);
    EXPECT_EQ(x.writes.size(), writes);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

// Out-quad is 1 - (1 - t)², so halfway through it gives 0.75 where a linear tween would give 0.5.
TEST_F(TweenValues, DefaultEaseIsOutQuad)
{
    Recorded x;
    x.To(1, 1.0);
    FrameLoop::RunFor(0.5);
    EXPECT_NEAR(x.value, 0.75f, 1e-5);
}

// The same linear half second is applied to an int, a vector and a colour. Halfway, count is 50,
// scale.x is midway between 1.03 and 1, and colour.r is midway between 1 and 0.2. At the end the
// results are compared with plain equality, so no rounding may remain.
TEST_F(TweenValues, IntegersVectorsAndColours)
{
    int count = 0;
    std::vector<int> counts;
    Tweens::To<int>([&] { return count; },
        [&](int v) {
            count = v;
            counts.push_back(v);
        },
        100, 0.5)
        .SetEase(Ease::Linear);
    Vec3 scale{1.03f, 1.03f, 1};
    Tweens::To<Vec3>([&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{1, 1, 1}, 0.5).SetEase(Ease::Linear);
    Rgba colour{1, 1, 1, 1};
    const Rgba target{0.2f, 0.4f, 0.6f, 0.8f};
    Tweens::To<Rgba>([&] { return colour; }, [&](Rgba v) { colour = v; }, target, 0.5).SetEase(Ease::Linear);

    FrameLoop::RunFor(0.25);
    EXPECT_EQ(count, 50);
    EXPECT_NEAR(scale.x, 1.015f, 1e-5);
    EXPECT_NEAR(colour.r, 0.6f, 1e-5);
    EXPECT_NEAR(colour.a, 0.9f, 1e-5);
    FrameLoop::RunFor(0.25);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(colour, target);
    // Whole steps, never backwards.
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_GE(counts[i], counts[i - 1]);
    }
}

// A duration of zero or less does not write inside To: the value is still 0 until a frame runs,
// and that one frame takes it straight to the end.
TEST_F(TweenValues, ZeroAndNegativeDurationsLandAtTheNextUpdate)
{
    Recorded a{0};
    Recorded b{0};
    a.To(1, 0);
    b.To(1, -0.5);
    EXPECT_EQ(a.value, 0);
    Frames(1);
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 1);
}

TEST_F(TweenTiming, TimeCountsFromTheFrameTheTweenWasMadeIn)
{
    Recorded x;
    std::vector<double> completedAt;
    // Made inside the tween phase by another tween's completion: it must not move in that frame.
    x.To(1, 0.1).SetEase(Ease::Linear).OnComplete([&] {
        completedAt.push_back(Now());
        // This tween starts from 1, the end its predecessor has already written when the
        // completion runs. Three frames later it is halfway, at 1.5, and it completes 0.1 s after
        // the first one. Had it advanced in the frame that made it, it would finish a frame early.
        x.To(2, 0.1).SetEase(Ease::Linear).OnComplete([&] { completedAt.push_back(Now()); });
    });
    FrameLoop::RunFor(0.1);
    ASSERT_EQ(completedAt.size(), 1u);
    EXPECT_EQ(x.value, 1);
    Frames(3);
    EXPECT_NEAR(x.value, 1.5f, 1e-5);
    FrameLoop::RunFor(0.05);
    ASSERT_EQ(completedAt.size(), 2u);
    EXPECT_NEAR(completedAt[1] - completedAt[0], 0.1, 1e-9);
    EXPECT_EQ(x.value, 2);

    // Made in the update phase: the frame's own tween phase leaves it alone.
    Recorded y;
    // The Update phase comes before the tween phase of the same frame, so the new tween is already
    // registered when tweens are advanced. It must still wait, and so y has no writes.
    int hook = FrameLoop::AddHook(FramePhase::Update, [&] { y.To(1, 0.5); });
    Frames(1);
    FrameLoop::RemoveHook(hook);
    EXPECT_TRUE(y.writes.empty());
}

// The delay ends at 0.2 s and the motion takes 0.5 s more, so completion is due at 0.7 s. Because
// the start is read when the delay ends, the tween runs from 5 to 10 and passes 7.5 halfway;
// reading it at creation would give 5 there.
TEST_F(TweenTiming, DelayPostponesStartAndTheStartValueIsReadThen)
{
    Recorded x{0};
    double startedAt = -1;
    double completedAt = -1;
    x.To(10, 0.5).SetDelay(0.2).SetEase(Ease::Linear).OnStart([&] { startedAt = Now(); }).OnComplete([&] {
        completedAt = Now();
    });
    FrameLoop::RunFor(0.1);
    EXPECT_TRUE(x.writes.empty());
    x.value = 5; // moved by someone else during the delay
    FrameLoop::RunFor(0.1);
    EXPECT_NEAR(startedAt, 0.2, 1e-9);
    // The frame that ends the delay already writes, at zero progress, so the first entry is the
    // start value.
    EXPECT_EQ(x.writes.front(), 5);
    FrameLoop::RunFor(0.25);
    EXPECT_NEAR(x.value, 7.5f, 1e-4);
    FrameLoop::RunFor(0.25);
    EXPECT_NEAR(completedAt, 0.7, 1e-9);
    EXPECT_EQ(x.value, 10);
}

TEST_F(TweenTiming, FloatDurationsEndOnTheirFrame)
{
    // 0.1f is a little more than 0.1; the tween still ends on frame 6, not 7.
    Recorded x;
    int completed = 0;
    x.To(1, 0.1f).OnComplete([&] { ++completed; });
    Frames(6);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(x.value, 1);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // Seconds since the tween was made. A loop lasts 0.5 s, so 0.75 is halfway through the second
    // loop.
    double at;
    float expected;
};

// For yoyo at 0.9 s, the second loop is 0.4 s old, or 80% done, and runs from 1 back to 0, which
// leaves 0.2. The cases at 2.0 s lie beyond the whole run, 1.0 s for two loops and 1.5 s for
// three, and check where the value comes to rest.
TEST_F(TweenLoops, RestartAndYoyo)
{
    const LoopCase cases[] = {
        {"restart, first loop", 2, LoopType::Restart, 0.25, 0.5f},
        {"restart, second loop begins again", 2, LoopType::Restart, 0.75, 0.5f},
        {"restart ends at the end", 2, LoopType::Restart, 2.0, 1.0f},
        {"yoyo runs back on the second loop", 2, LoopType::Yoyo, 0.9, 0.2f},
        {"yoyo with two loops ends at the start", 2, LoopType::Yoyo, 2.0, 0.0f},
        {"yoyo with three loops ends at the end", 3, LoopType::Yoyo, 2.0, 1.0f},
    };
    for (const auto& c : cases) {
        Recorded x{0};
        int completed = 0;
        auto t = x.To(1, 0.5).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        FrameLoop::RunFor(c.at);
        EXPECT_NEAR(x.value, c.expected, 1e-5) << c.name;
        // Once the loops are over the value must be exact and the completion must have fired once
        // for the whole run, not once per loop.
        if (c.at >= 0.5 * c.loops) {
            EXPECT_EQ(x.value, c.expected) << c.name;
            EXPECT_EQ(completed, 1) << c.name;
        } else {
            EXPECT_EQ(completed, 0) << c.name;
        }
        // x goes out of scope with this pass, and an unfinished tween would go on writing to it
        // during the next case's frames.
        t.Kill();
    }
}

TEST_F(TweenLoops, EndlessYoyoRunsUntilKilled)
{
    Vec3 scale{1, 1, 1};
    bool completed = false;
    bool killed = false;
    auto pulse = Tweens::To<Vec3>([&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{1.1f, 1.1f, 1.1f}, 0.5)
                     .SetLoops(-1, LoopType::Yoyo)
                     .OnComplete([&] { completed = true; })
                     .OnKill([&] { killed = true; });
    FrameLoop::RunFor(10.0); // an even number of half-second loops: back at rest
    EXPECT_NEAR(scale.x, 1.0f, 1e-5);
    FrameLoop::RunFor(0.5);
    EXPECT_NEAR(scale.x, 1.1f, 1e-5);
    EXPECT_TRUE(pulse.IsPlaying());
    pulse.Kill();
    // A kill leaves the value where it was, here at the top of the pulse, and fires OnKill but not
    // OnComplete.
    const Vec3 frozen = scale;
    FrameLoop::RunFor(1.0);
    EXPECT_EQ(scale, frozen);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

// Completing a tween that never had a frame still fires its start, complete and kill callbacks,
// once each. Only the end is written, so writes has one entry. Later Complete and Kill calls and
// two seconds of frames change nothing, while the handle goes on reporting the tween as complete
// though no longer active.
TEST_F(TweenControl, CompleteJumpsToTheEndAndFiresOnce)
{
    Recorded x{0};
    int started = 0;
    int completed = 0;
    int killed = 0;
    auto t = x.To(4, 1.0).SetDelay(0.5).OnStart([&] { ++started; }).OnComplete([&] { ++completed; }).OnKill([&] {
        ++killed;
    });
    t.Complete(); // before its first frame, still in its delay
    EXPECT_EQ(x.value, 4);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    t.Complete();
    t.Kill(true);
    FrameLoop::RunFor(2.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(x.writes.size(), 1u);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenControl, CompletingAnEndlessTweenEndsItsCurrentLoop)
{
    Recorded x{0};
    auto t = x.To(1, 0.5).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    FrameLoop::RunFor(0.75); // on its way back
    t.Complete();
    EXPECT_EQ(x.value, 0);
    EXPECT_FALSE(t.IsActive());
}

// 1.75 s pass in total, more than the duration, but only the 0.25 s before the pause and the 0.5 s
// after it count, giving 0.75.
TEST_F(TweenControl, PauseStopsTheClockAndPlayResumes)
{
    Recorded x{0};
    auto t = x.To(1, 1.0).SetEase(Ease::Linear);
    FrameLoop::RunFor(0.25);
    t.Pause();
    FrameLoop::RunFor(1.0);
    EXPECT_NEAR(x.value, 0.25f, 1e-5);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    FrameLoop::RunFor(0.5);
    EXPECT_NEAR(x.value, 0.75f, 1e-5);
}

TEST_F(TweenControl, KillByTargetEndsOnlyThatTargetsTweens)
{
    // Only the addresses of a and b matter, as keys for SetTarget and Kill; their values are not
    // used.
    int a = 0;
    int b = 0;
    Recorded ax;
    Recorded ay;
    Recorded bx;
    std::vector<std::string> events;
    ax.To(1, 1.0).SetTarget(&a).OnComplete([&] { events.push_back("ax complete"); }).OnKill([&] {
        events.push_back("ax kill");
    });
    ay.To(1, 1.0).SetTarget(&a);
    bx.To(1, 1.0).SetTarget(&b).OnComplete([&] { events.push_back("bx complete"); });
    FrameLoop::RunFor(0.5);

    // Kill returns the number of tweens it ended: two here, and zero when asked again below
    // because none are left for that target.
    EXPECT_EQ(TweenManager::Kill(&a), 2);
    const float axAt = ax.value;
    FrameLoop::RunFor(1.0);
    EXPECT_EQ(ax.value, axAt);
    EXPECT_LT(ay.value, 1);
    EXPECT_EQ(bx.value, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"ax kill", "bx complete"}));
    EXPECT_EQ(TweenManager::Kill(&a), 0);
}

TEST_F(TweenControl, KillByTargetWithCompleteLandsOnTheEnd)
{
    int a = 0;
    Recorded x;
    int completed = 0;
    x.To(3, 1.0).SetTarget(&a).OnComplete([&] { ++completed; });
    FrameLoop::RunFor(0.2);
    // The second argument asks for completion first, so the value goes from part of the way to 3
    // and OnComplete fires.
    TweenManager::Kill(&a, true);
    EXPECT_EQ(x.value, 3);
    EXPECT_EQ(completed, 1);
}

// A default-made handle has no tween behind it. The setters must still return something to chain
// on, and the queries answer false.
TEST_F(TweenControl, EmptyHandleIgnoresEveryCall)
{
    Tween t;
    t.SetDelay(1).SetEase(Ease::InQuad).SetLoops(2).OnComplete([] {}).Pause().Play();
    t.Complete();
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(static_cast<bool>(t));
}

TEST_F(TweenControl, TimingCannotChangeOnceStarted)
{
    Recorded x;
    auto t = x.To(1, 1.0);
    // Two frames are enough to start an undelayed tween; from then on its delay and loop count are
    // fixed, and the setters throw.
    Frames(2);
    EXPECT_THROW(t.SetDelay(0.5), std::logic_error);
    EXPECT_THROW(t.SetLoops(2), std::logic_error);
}

// The value is written before OnUpdate runs, so bad has one write when its callback throws. A
// single log entry after a full second shows that the tween was ended and not tried again on later
// frames.
TEST_F(TweenControl, AFailingCallbackStopsOnlyItsTweenAndIsLogged)
{
    LogCapture log;
    Recorded bad;
    Recorded good;
    bad.To(1, 0.5).OnUpdate([] { throw std::runtime_error("boom"); });
    good.To(1, 0.5);
    FrameLoop::RunFor(1.0);
    EXPECT_EQ(good.value, 1);
    EXPECT_EQ(bad.writes.size(), 1u);
    EXPECT_EQ(log.Count("boom"), 1);
}

TEST_F(TweenControl, EndedTweensLetGoOfTheirCallbacks)
{
    // A callback that holds its own tween's handle must not keep it alive for ever.
    auto held = std::make_shared<int>(0);
    Recorded x;
    Tween t = x.To(1, 0.1);
    // The callback stores a handle to the tween that stores the callback, a reference cycle that
    // must be broken when the tween ends. Its copy of held reveals whether the callback was
    // destroyed.
    t.OnComplete([t, held] { (void)t; });
    std::weak_ptr<TweenBody> body = t.Body();
    // Gives up the test's own handle, so that it cannot be what keeps the body alive at the check
    // below.
    t = Tween();
    FrameLoop::RunFor(0.2);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_TRUE(body.expired());
}

// The tween sees only a weak reference, so it does not prolong the linked object's life. When that
// expires halfway, the tween ends as if killed: OnKill fires, OnComplete does not, and the value
// gets no further write.
TEST_F(TweenLinks, ExpiredLifetimeStopsWritesWithoutCompleting)
{
    auto lifetime = std::make_shared<int>(0);
    Recorded x;
    int completed = 0;
    int killed = 0;
    x.To(1, 1.0)
        .SetLink(std::weak_ptr<const void>(std::shared_ptr<const void>(lifetime)))
        .OnComplete([&] { ++completed; })
        .OnKill([&] { ++killed; });
    FrameLoop::RunFor(0.5);
    const auto writes = x.writes.size();
    lifetime.reset(); // the object is destroyed
    FrameLoop::RunFor(1.0);
    EXPECT_EQ(x.writes.size(), writes);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(TweenLinks, ExpiredBeforeStartNeverReadsOrWritesAndCompleteDoesNotWrite)
{
    int reads = 0;
    int writes = 0;
    // The comma expression counts the read and then yields 0 as the start value.
    auto make = [&] { return Tweens::To<float>([&] { return ++reads, 0.0f; }, [&](float) { ++writes; }, 1, 1.0); };
    auto lifetime = std::make_shared<int>(0);
    std::weak_ptr<const void> token = std::shared_ptr<const void>(lifetime);
    auto delayed = make().SetDelay(0.5).SetLink(token);
    auto completedLater = make().SetLink(token);
    lifetime.reset();
    // Even an explicit Complete must not reach the setter once the link has expired. The delayed
    // tween covers the other path, where the expiry is noticed by the frames.
    completedLater.Complete();
    FrameLoop::RunFor(1.0);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(delayed.IsActive());
}

// Here the exception reaches the caller of Complete, whereas one thrown during a frame is logged.
// The end value has been written by then, and the tween must be over despite the throw, or later
// frames would write again.
TEST_F(TweenControl, CompleteWithAFailingCallbackStillEndsTheTween)
{
    Recorded x;
    auto t = x.To(1, 1.0).OnComplete([] { throw std::runtime_error("boom"); });
    FrameLoop::RunFor(0.5);
    EXPECT_THROW(t.Complete(), std::runtime_error);
    EXPECT_EQ(x.value, 1);
    const auto writes = x.writes.size();
    FrameLoop::RunFor(1.0);
    EXPECT_EQ(x.writes.size(), writes);
    EXPECT_FALSE(t.IsActive());
}
