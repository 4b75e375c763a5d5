/*
 * Drives a scroll view through synthetic pointer, wheel and frame-time input and checks where its
 * content ends up. The scroll position grows as the content moves up, from 0 at the top to 4000 at
 * the end, while the normalised position runs the other way, from 1 to 0. Frames have to be run
 * after a release, since coasting and springing back happen over time.
 */
#include "platform/ui/ScrollRect.h"

#include "tests/platform/ui/ListFixture.h"

namespace {

class ScrollRectTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        content->SetSizeDelta({0, 5000}); // 4000 to scroll
        FrameLoop::RunFrame();
    }
};

} // namespace

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFingerAndItCoastsOn)
{
    Drag({540, 1300}, {540, 900}, 10);
    const float released = scroll->ScrollPosition();
    // The drag starts once past the threshold, so slightly less than 400 is taken.
    EXPECT_GT(released, 300);
    EXPECT_LE(released, 400);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, released);
    EXPECT_GT(scroll->Velocity(), 0);

    FrameLoop::RunFor(0.5);
    const float coasted = scroll->ScrollPosition();
    EXPECT_GT(coasted, released);
    FrameLoop::RunFor(5);
    EXPECT_EQ(scroll->Velocity(), 0);
    EXPECT_GT(scroll->ScrollPosition(), coasted);
}

TEST_F(ScrollRectTest, StopMovementHoldsTheContent)
{
    Drag({540, 1300}, {540, 900}, 5);
    scroll->StopMovement();
    const float at = scroll->ScrollPosition();
    FrameLoop::RunFor(1);
    EXPECT_EQ(scroll->ScrollPosition(), at);
}

TEST_F(ScrollRectTest, PulledPastTheTopItSpringsBack)
{
    // The last argument keeps the finger down, so the overshoot can be read before the release
    // below. The finger travels 600 pixels and the content must follow by less.
    Drag({540, 700}, {540, 1300}, 10, false);
    EXPECT_LT(scroll->ScrollPosition(), 0);
    EXPECT_GT(scroll->ScrollPosition(), -600);
    Send(InputEventType::PointerUp, {540, 1300});
    FrameLoop::RunFor(1);
    EXPECT_EQ(scroll->ScrollPosition(), 0);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, NormalisedPositionAndWheel)
{
    std::vector<float> heard;
    scroll->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 4000);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 4000);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 2000);
    EXPECT_EQ(heard, (std::vector<float>{0, 0.5f}));

    // Two notches add 120 pixels, 60 each; a negative delta scrolls towards the end.
    Wheel({540, 960}, -2);
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 2120);
    // The wheel outside the view does nothing to it.
    Wheel({540, 200}, -2);
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 2120);
}
