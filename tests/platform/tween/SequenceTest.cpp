/*
 * Runs sequences of tweens on a simulated clock and checks when their children start, what values
 * they write and in which order callbacks fire. A test builds a sequence in one go, steps the
 * frame loop by a stretch of time, then compares the target values and an event log with the
 * expected timeline. The three suites share one fixture and cover placement in time, looping, and
 * control from outside such as killing or completing. Tweens write to locals of the test through
 * captured references, so those locals must outlive the tweens.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

namespace {

// Values and a log of what happened when, shared by the tweens of one test.
struct Stage {
    float a = 0;
    float b = 0;
    std::vector<std::string> events;

    // The callbacks hold this stage and the value by reference, so the stage must stay in place
    // while the tween can still run. Linear easing keeps expected values simple: half the duration
    // gives half the distance.
    Tween Move(float& value, float end, double duration, const std::string& name)
    {
        return Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { events.push_back(name + " start"); })
            .OnComplete([this, name] { events.push_back(name + " complete"); });
    }

    std::function<void()> Mark(const std::string& name)
    {
        return [this, name] { events.push_back(name); };
    }
};

} // namespace

using SequenceTiming = TweenTest;
using SequenceLoops = TweenTest;
using SequenceControl = TweenTest;

TEST_F(SequenceTiming, JoinedTweensStartTogether)
{
    // A screen's entrance: scale down to 1 with a fade-in joined to it at half the length.
    Vec3 scale{1.03f, 1.03f, 1.03f};
    float alpha = 0;
    auto entrance = Tweens::NewSequence();
    entrance
        .Append(Tweens::To<Vec3>([&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{1, 1, 1}, 0.1)
                    .SetEase(Ease::Flash))
        .Join(Tweens::To<float>([&] { return alpha; }, [&](float v) { alpha = v; }, 1, 0.05));
    // Building the sequence writes nothing; both values stay as they were until the frame loop
    // runs.
    EXPECT_EQ(scale.x, 1.03f);
    EXPECT_EQ(alpha, 0);
    FrameLoop::RunFor(0.05);
    EXPECT_EQ(alpha, 1);
    // The joined fade has ended, but the scale is halfway through its 0.1 s: 1.03 - 0.03 * sin(pi
    // / 4) is about 1.009.
    EXPECT_GT(scale.x, 1.0f);
    FrameLoop::RunFor(0.05);
    EXPECT_EQ(scale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(entrance.IsActive());
}

TEST_F(SequenceTiming, CallbacksAndChildrenRunInTimeOrderEvenInOneLongFrame)
{
    // The clock takes frames per second, so a 10 s frame is a rate of 0.1 and one step spans the
    // whole 0.5 s sequence. The log must match the one made at 60 frames per second.
    for (double frame : {1 / 60.0, 10.0}) {
        Stage s;
        std::vector<double> times;
        auto seq = Tweens::NewSequence();
        // The timeline is a from 0 to 0.2, the first call at 0.2, b from 0.2 to 0.4 with the
        // second move of a joined from 0.2 to 0.3, and the last call at 0.5 after the interval.
        // Items that share a time, such as the first call and the start of b, run in the order
        // they were added.
        seq.Append(s.Move(s.a, 1, 0.2, "a"))
            .AppendCallback(s.Mark("first call"))
            .Append(s.Move(s.b, 1, 0.2, "b"))
            .Join(s.Move(s.a, 2, 0.1, "a again"))
            .AppendInterval(0.1)
            .AppendCallback(s.Mark("last call"))
            .OnStart(s.Mark("sequence start"))
            .OnComplete(s.Mark("sequence complete"));
        FrameLoop::UseVirtualClock(1 / frame);
        FrameLoop::RunFor(0.5);
        EXPECT_EQ(s.events,
            (std::vector<std::string>{"sequence start", "a start", "a complete", "first call", "b start",
                "a again start", "a again complete", "b complete", "last call", "sequence complete"}))
            << "frames of " << frame << " s";
        EXPECT_EQ(s.a, 2);
        EXPECT_EQ(s.b, 1);
        // Clears the manager while the stage still exists, so nothing is carried into the next
        // frame length.
        TweenManager::Clear();
    }
}

TEST_F(SequenceTiming, EachTweenReadsItsStartWhenItsTurnComes)
{
    // An icon pulse: up to 1.3, then back to 1, on one value.
    float scale = 1;
    auto to = [&](float end) {
        return Tweens::To<float>([&] { return scale; }, [&](float v) { scale = v; }, end, 0.1).SetEase(Ease::Linear);
    };
    Tweens::NewSequence().Append(to(1.3f)).Append(to(1));
    FrameLoop::RunFor(0.1);
    EXPECT_EQ(scale, 1.3f);
    FrameLoop::RunFor(0.05);
    // The second tween has to start from the 1.3 that the first one left: halfway back to 1 is
    // 1.15. Had it read its start when it was made, it would go from 1 to 1.
    EXPECT_NEAR(scale, 1.15f, 1e-5);
    FrameLoop::RunFor(0.05);
    EXPECT_EQ(scale, 1);
}

TEST_F(SequenceTiming, InsertDelaysAndSequenceDelayPlaceChildren)
{
    Stage s;
    auto seq = Tweens::NewSequence();
    // Child times count from the end of the sequence's own delay. On the test clock a therefore
    // runs from 0.2 to 0.7, and b from 0.2 + 0.3 + 0.1 = 0.6 to 0.7.
    seq.Append(s.Move(s.a, 1, 0.5, "a"))
        .Insert(0.3, s.Move(s.b, 1, 0.1, "b").SetDelay(0.1)) // starts moving at 0.4
        .SetDelay(0.2);
    FrameLoop::RunFor(0.2);
    EXPECT_EQ(s.a, 0);
    FrameLoop::RunFor(0.4);
    EXPECT_EQ(s.b, 0);
    FrameLoop::RunFor(0.05);
    EXPECT_NEAR(s.b, 0.5f, 1e-5);
    FrameLoop::RunFor(0.05);
    EXPECT_EQ(s.b, 1);
    FrameLoop::RunFor(0.15);
    EXPECT_EQ(s.a, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceLoops, RestartRewindsChildrenAndRunsCallbacksEachLoop)
{
    Stage s;
    auto seq = Tweens::NewSequence();
    seq.Append(s.Move(s.a, 1, 0.5, "a")).AppendCallback(s.Mark("call")).SetLoops(2);
    FrameLoop::RunFor(0.6);
    EXPECT_NEAR(s.a, 0.2f, 1e-5); // back from the start in the second loop
    FrameLoop::RunFor(0.4);
    EXPECT_EQ(s.a, 1);
    // The start callback of a child fires in the first loop only, while its complete callback and
    // the sequence callback fire once per loop.
    EXPECT_EQ(s.events, (std::vector<std::string>{"a start", "a complete", "call", "a complete", "call"}));
}

TEST_F(SequenceLoops, YoyoPlaysBackwardsWithoutCallbacks)
{
    Stage s;
    int completed = 0;
    auto seq = Tweens::NewSequence();
    seq.Append(s.Move(s.a, 1, 0.5, "a"))
        .Append(s.Move(s.b, 1, 0.5, "b"))
        .AppendCallback(s.Mark("call"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    // One pass lasts 1 s, so 1.25 s is 0.25 s into the way back, at sequence time 0.75: a is still
    // at its end and b is half undone.
    FrameLoop::RunFor(1.25);
    EXPECT_EQ(s.a, 1);
    EXPECT_NEAR(s.b, 0.5f, 1e-5);
    FrameLoop::RunFor(0.5);
    EXPECT_EQ(s.b, 0);
    EXPECT_NEAR(s.a, 0.5f, 1e-5);
    FrameLoop::RunFor(0.25);
    EXPECT_EQ(s.a, 0);
    EXPECT_EQ(completed, 1);
    // The log holds the forward pass alone; the way back adds no child events and no call, though
    // the sequence itself completes once at the end.
    EXPECT_EQ(s.events, (std::vector<std::string>{"a start", "a complete", "b start", "b complete", "call"}));
}

TEST_F(SequenceLoops, EndlessSequenceRunsUntilKilled)
{
    Stage s;
    auto seq = Tweens::NewSequence();
    seq.Append(s.Move(s.a, 1, 0.25, "a")).AppendCallback(s.Mark("call")).SetLoops(-1);
    FrameLoop::RunFor(2.1);
    // 2.1 s holds eight full loops of 0.25 s, with the ninth under way.
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "call"), 8);
    seq.Kill();
    FrameLoop::RunFor(1.0);
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "call"), 8);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(SequenceControl, KillStopsEveryChild)
{
    Stage s;
    int killed = 0;
    auto seq = Tweens::NewSequence();
    seq.Append(s.Move(s.a, 1, 0.5, "a")).Join(s.Move(s.b, 1, 0.5, "b")).OnKill([&] { ++killed; });
    FrameLoop::RunFor(0.25);
    seq.Kill();
    // Whatever value the kill left behind is the reference: a killed child must neither move on
    // nor jump to its end.
    const float a = s.a;
    FrameLoop::RunFor(0.5);
    EXPECT_EQ(s.a, a);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "a complete"), 0);
}

TEST_F(SequenceControl, CompleteRunsWhatIsLeftInOrder)
{
    Stage s;
    auto seq = Tweens::NewSequence();
    seq.Append(s.Move(s.a, 1, 0.5, "a")).AppendCallback(s.Mark("call")).Append(s.Move(s.b, 1, 0.5, "b"));
    FrameLoop::RunFor(0.25);
    // Completing halfway through a must still start and finish b and fire the call between them.
    // The start of a is not logged again, as it had already begun.
    seq.Complete();
    EXPECT_EQ(s.a, 1);
    EXPECT_EQ(s.b, 1);
    EXPECT_EQ(s.events, (std::vector<std::string>{"a start", "a complete", "call", "b start", "b complete"}));
}

TEST_F(SequenceControl, KillingATargetInsideASequenceLeavesTheRestRunning)
{
    int icon = 0;
    Stage s;
    int completed = 0;
    auto seq = Tweens::NewSequence();
    seq.Append(s.Move(s.a, 1, 0.5, "a").SetTarget(&icon)).Join(s.Move(s.b, 1, 0.5, "b")).OnComplete([&] {
        ++completed;
    });
    FrameLoop::RunFor(0.25);
    // The kill by target reaches a child inside the sequence and counts it as one. The sequence
    // then runs to its end and completes as if that child had finished.
    EXPECT_EQ(TweenManager::Kill(&icon), 1);
    const float a = s.a;
    FrameLoop::RunFor(0.5);
    EXPECT_EQ(s.a, a);
    EXPECT_EQ(s.b, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceControl, ExpiredLinkOfAChildStopsOnlyThatChild)
{
    auto lifetime = std::make_shared<int>(0);
    Stage s;
    auto seq = Tweens::NewSequence();
    seq.Append(s.Move(s.a, 1, 0.5, "a").SetLink(std::shared_ptr<const void>(lifetime))).Join(s.Move(s.b, 1, 0.5, "b"));
    FrameLoop::RunFor(0.25);
    // This drops the last owner, since the pointer passed to SetLink was a temporary. The link can
    // expire only if the tween does not keep the object alive itself.
    lifetime.reset();
    const float a = s.a;
    FrameLoop::RunFor(0.5);
    EXPECT_EQ(s.a, a);
    EXPECT_EQ(s.b, 1);
}

TEST_F(SequenceControl, WhatCannotJoinASequence)
{
    float x = 0;
    auto make = [&] { return Tweens::To<float>([&] { return x; }, [&](float v) { x = v; }, 1, 0.5); };
    auto seq = Tweens::NewSequence();
    // Unusable arguments, here an endless child or the sequence itself, give invalid_argument; the
    // later cases concern the state of a tween or sequence. Since invalid_argument derives from
    // logic_error, the logic_error checks would accept it too.
    EXPECT_THROW(seq.Append(make().SetLoops(-1)), std::invalid_argument);
    EXPECT_THROW(seq.Append(seq), std::invalid_argument);
    auto other = Tweens::NewSequence();
    auto shared = make();
    other.Append(shared);
    EXPECT_THROW(seq.Append(shared), std::logic_error);
    auto started = make();
    auto killed = make();
    killed.Kill();
    // The shared and killed cases come before the first frame, because a started sequence refuses
    // new children whatever their state.
    EXPECT_THROW(seq.Append(killed), std::logic_error);
    Frames(1);
    EXPECT_THROW(seq.Append(started), std::logic_error);
    EXPECT_THROW(seq.Append(make()), std::logic_error); // the sequence itself has started
    EXPECT_THROW(Sequence().Append(make()), std::logic_error);
}

TEST_F(SequenceControl, ChildrenAreNotRunTwice)
{
    // A child is driven by its sequence only, not also by the manager.
    float x = 0;
    auto child = Tweens::To<float>([&] { return x; }, [&](float v) { x = v; }, 1, 1.0).SetEase(Ease::Linear);
    Tweens::NewSequence().Append(child);
    // Appending moves the child out of the manager's count, leaving the sequence alone. If both
    // drove the child, it would be at 1 after 0.5 s instead of halfway.
    EXPECT_EQ(TweenManager::Count(), 1u);
    FrameLoop::RunFor(0.5);
    EXPECT_NEAR(x, 0.5f, 1e-5);
}
