/*
 * Exercises scroll movement as plain numbers, with no scene: drags and wheel steps set the
 * position, and repeated Step() calls carry out coasting and spring-back. Most tests use a view
 * with 800 units to scroll, so its ends are 0 and 800. Time advances only through Step(), so the
 * results depend on the number of steps and not on real time.
 */
#include "platform/ui/ScrollPhysics.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr float DT = 1.0f / 60;

// 1000 units of content in a 200-unit view: 800 to scroll.
ScrollPhysics MakeView(ScrollPhysics::MovementType type = ScrollPhysics::MovementType::Elastic)
{
    ScrollPhysics s;
    s.movementType = type;
    s.SetLengths(1000, 200);
    return s;
}

// A drag of `distance` spread evenly over `frames` frames, then the release.
void Fling(ScrollPhysics& s, float distance, int frames)
{
    s.BeginDrag(0);
    for (int f = 1; f <= frames; ++f) {
        // Drag takes the pointer's distance from where the drag began, not the change since the
        // last frame. The step after each one lets the velocity follow the movement.
        s.Drag(distance * f / frames);
        s.Step(DT);
    }
    s.EndDrag();
}

void RunSeconds(ScrollPhysics& s, float seconds)
{
    // Rounding keeps the count right when the division lands just under a whole number: 1 - DT
    // gives 59 steps.
    for (int f = 0; f < std::lround(seconds / DT); ++f) {
        s.Step(DT);
    }
}

} // namespace

TEST(ScrollPhysicsTest, ReleasedDragCoastsAndSlowsDown)
{
    ScrollPhysics s = MakeView();
    s.SetPosition(100);
    Fling(s, 100, 10); // 600 units per second
    EXPECT_FLOAT_EQ(s.Position(), 200);
    const float released = s.Velocity();
    EXPECT_GT(released, 400);
    s.Step(DT);
    EXPECT_GT(s.Position(), 200);

    // One step was taken above, so these 59 complete the first second after release.
    RunSeconds(s, 1 - DT);
    EXPECT_NEAR(s.Velocity(), released * 0.135f, released * 0.01f);
    RunSeconds(s, 5);
    // Decay alone would still leave a few thousandths of a unit per second after six seconds, so
    // an exact zero requires slow movement to be cut off.
    EXPECT_EQ(s.Velocity(), 0);
    EXPECT_FALSE(s.IsMoving());
    const float rest = s.Position();
    s.Step(DT);
    EXPECT_EQ(s.Position(), rest);
}

TEST(ScrollPhysicsTest, WithoutInertiaTheContentStopsAtRelease)
{
    ScrollPhysics s = MakeView();
    s.inertia = false;
    Fling(s, 150, 10);
    RunSeconds(s, 1);
    EXPECT_FLOAT_EQ(s.Position(), 150);
}

TEST(ScrollPhysicsTest, StopMovementEndsCoasting)
{
    ScrollPhysics s = MakeView();
    Fling(s, 100, 5);
    s.StopMovement();
    const float at = s.Position();
    RunSeconds(s, 1);
    EXPECT_EQ(s.Position(), at);
}

TEST(ScrollPhysicsTest, ElasticEndsGiveWayAndSpringBack)
{
    // Both pulls go 300 past an end: -300 beyond 0, and 1100 beyond 800.
    for (float pull : {-300.0f, 1100.0f}) {
        SCOPED_TRACE(pull);
        ScrollPhysics s = MakeView();
        const float end = pull < 0 ? 0 : 800;
        s.BeginDrag(0);
        s.Drag(pull);
        // Past the end the content follows less than the pointer, and never a full view.
        const float over = s.Position() - end;
        EXPECT_GT(std::abs(over), 0);
        // With 300 of overpull the content may give less than 150.
        EXPECT_LT(std::abs(over), std::abs(pull - end) * 0.5f);
        EXPECT_LT(std::abs(over), 200);
        s.EndDrag();
        RunSeconds(s, 1);
        // The spring has to land on the end itself and report rest, not just come close.
        EXPECT_FLOAT_EQ(s.Position(), end);
        EXPECT_FALSE(s.IsMoving());
    }
}

TEST(ScrollPhysicsTest, ClampedViewNeverLeavesItsEnds)
{
    ScrollPhysics s = MakeView(ScrollPhysics::MovementType::Clamped);
    s.BeginDrag(0);
    s.Drag(-50);
    EXPECT_EQ(s.Position(), 0);
    s.EndDrag();
    // 700 units in 5 frames is 8400 per second, so coasting would run far past 800 without the
    // clamp.
    Fling(s, 700, 5); // fast towards the far end
    RunSeconds(s, 3);
    EXPECT_EQ(s.Position(), 800);
    s.Scroll(-100);
    EXPECT_EQ(s.Position(), 800);
}

TEST(ScrollPhysicsTest, NormalisedPositionReadsOneAtTheStartAndZeroAtTheEnd)
{
    ScrollPhysics s = MakeView();
    EXPECT_EQ(s.NormalizedPosition(), 1);
    s.SetNormalizedPosition(0);
    EXPECT_EQ(s.Position(), 800);
    s.SetNormalizedPosition(0.75f);
    // The scale runs backwards: 1 - 200 / 800 = 0.75.
    EXPECT_FLOAT_EQ(s.Position(), 200);
    EXPECT_FLOAT_EQ(s.NormalizedPosition(), 0.75f);

    // Content shorter than the view hides nothing: there is nowhere to move.
    s.SetLengths(100, 200);
    s.SetNormalizedPosition(0);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.NormalizedPosition(), 1);
}

TEST(ScrollPhysicsTest, WheelStepsScrollBySensitivity)
{
    ScrollPhysics s = MakeView();
    s.SetPosition(300);
    s.Scroll(-2); // down: forward through the content
    // Each wheel step moves 60 units and negative steps go forward: 300 + 120 = 420, then back 60
    // to 360.
    EXPECT_FLOAT_EQ(s.Position(), 420);
    s.Scroll(1);
    EXPECT_FLOAT_EQ(s.Position(), 360);
}

TEST(ScrollPhysicsTest, SmoothDampReachesTheTargetWithoutOvershoot)
{
    float velocity = 0;
    float x = 0;
    float highest = 0;
    for (int f = 0; f < 120; ++f) {
        // The velocity is passed by reference and carried from step to step, so it must outlive
        // the loop body. The 120 steps make two seconds, ten times the smoothing time.
        x = ScrollPhysics::SmoothDamp(x, 100, velocity, 0.2f, DT);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(x, 100, 0.01);
    EXPECT_LE(highest, 100);
}
