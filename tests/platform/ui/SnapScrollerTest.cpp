/*
 * Tests the snapping logic alone, without a scene or frame loop: time passes only when a test
 * calls Step. A drag moves the position, the release leaves it coasting or settling, and stepping
 * goes on until an item's exact position is reached. Announced items land in events, which the
 * tests compare with the final state.
 */
#include "platform/ui/SnapScroller.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr float DT = 1.0f / 60;

struct Wheel {
    SnapScroller scroller;
    std::vector<int> events;

    explicit Wheel(int count, float itemSize = 100)
    {
        // The callback captures this, so a Wheel must not be copied or moved once built.
        // Announcements made by SetItems are cleared away below.
        scroller.onCentred = [this](int i) { events.push_back(i); };
        scroller.SetItems(itemSize, count);
        events.clear();
    }

    void Drag(float distance, int frames)
    {
        scroller.BeginDrag(0);
        for (int f = 1; f <= frames; ++f) {
            // Drag takes the distance from where the drag began, not the step since the last call.
            scroller.Drag(distance * f / frames);
            scroller.Step(DT);
        }
        scroller.EndDrag();
    }

    bool Settle(int maxFrames = 600)
    {
        // At most 600 steps, 10 seconds, so a scroller that never rests fails the test instead of
        // hanging it.
        for (int f = 0; f < maxFrames && !scroller.IsAtRest(); ++f) {
            scroller.Step(DT);
        }
        return scroller.IsAtRest();
    }
};

} // namespace

TEST(SnapScrollerTest, NearestItemFollowsThePosition)
{
    const SnapGrid grid(100, 24);
    EXPECT_EQ(grid.Nearest(0), 0);
    EXPECT_EQ(grid.Nearest(149), 1);
    EXPECT_EQ(grid.Nearest(151), 2);
    EXPECT_EQ(grid.Nearest(-300), 0);
    EXPECT_EQ(grid.Nearest(99999), 23);
    EXPECT_EQ(grid.PositionOf(5), 500);
    EXPECT_EQ(SnapGrid(100, 0).Nearest(0), -1);
}

TEST(SnapScrollerTest, StartingItemIsCentredAndAnnounced)
{
    Wheel w(60);
    w.scroller.JumpTo(42);
    EXPECT_TRUE(w.scroller.IsAtRest());
    EXPECT_EQ(w.scroller.Position(), 4200);
    EXPECT_EQ(w.events, std::vector<int>{42});
    // Out of range asks for the nearest end.
    w.scroller.JumpTo(99);
    EXPECT_EQ(w.scroller.CentredItem(), 59);
}

TEST(SnapScrollerTest, ReleasedSlowlyItSettlesOnTheNearestItem)
{
    Wheel w(24);
    w.Drag(240, 60); // 2.4 items in a second: slow enough to settle at once
    EXPECT_EQ(w.events, (std::vector<int>{1, 2}));
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.scroller.Position(), 200);
    EXPECT_EQ(w.events.back(), 2);

    w.events.clear();
    w.Drag(-70, 60); // 0.7 items back: item 1 is nearer than 2
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.scroller.CentredItem(), 1);
    EXPECT_EQ(w.scroller.Position(), 100);
    EXPECT_EQ(w.events.back(), 1);
}

TEST(SnapScrollerTest, AFlingCoastsOnAndStillEndsOnAnItem)
{
    Wheel w(60);
    w.Drag(300, 6); // 30 items per second
    const int atRelease = w.scroller.CentredItem();
    ASSERT_TRUE(w.Settle());
    EXPECT_GT(w.scroller.CentredItem(), atRelease);
    EXPECT_EQ(w.scroller.Position(), w.scroller.Grid().PositionOf(w.scroller.CentredItem()));
    EXPECT_EQ(w.events.back(), w.scroller.CentredItem());
    // Every item passed on the way was announced, in order.
    for (std::size_t i = 1; i < w.events.size() - 1; ++i) {
        // The loop leaves out the last event, since the item come to rest on may be announced a
        // second time.
        EXPECT_EQ(w.events[i], w.events[i - 1] + 1);
    }
}

TEST(SnapScrollerTest, AFlingPastTheEndComesBackToTheLastItem)
{
    Wheel w(5);
    w.scroller.JumpTo(3);
    // The drag asks for 300 + 150 = 450, beyond the last item's 400.
    w.Drag(150, 3);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.scroller.CentredItem(), 4);
    EXPECT_EQ(w.scroller.Position(), 400);
}

TEST(SnapScrollerTest, WheelStepMovesOneItem)
{
    Wheel w(24);
    w.scroller.JumpTo(10);
    w.events.clear();
    // Negative steps go to higher items: 10 to 11, then 2 back to 9.
    w.scroller.Scroll(-1);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.scroller.CentredItem(), 11);
    w.scroller.Scroll(2);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.scroller.CentredItem(), 9);
    EXPECT_EQ(w.events.back(), 9);
}
