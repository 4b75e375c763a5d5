#include "platform/ui/SnapWheel.h"

#include <vector>

#include "platform/ui/RectMask2D.h"
#include "tests/platform/ui/WidgetFixture.h"

namespace {

// A wheel of 24 items, 100 pixels apart, centred on the window.
class SnapWheelTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        root = Box("Hours", canvas, {300, 500});
        root->AddComponent<RectMask2D>();
        wheel = root->AddComponent<SnapWheel>();
        for (int i = 0; i < 24; ++i) {
            Box("Item" + std::to_string(i), root, {300, 100}, {540, 960}, false);
        }
        wheel->onCentred.AddListener([this](int i) { events.push_back(i); });
    }

    float ItemCentreY(int i) const { return root->Child(static_cast<std::size_t>(i))->Transform()->ScreenCenter().y; }

    GameObject* root = nullptr;
    SnapWheel* wheel = nullptr;
    std::vector<int> events;
};

} // namespace

TEST_F(SnapWheelTest, StartsOnTheStartingItem)
{
    wheel->SetStartingItem(7);
    FrameLoop::RunFrame();
    EXPECT_EQ(wheel->CentredItem(), 7);
    EXPECT_TRUE(wheel->IsAtRest());
    EXPECT_NEAR(ItemCentreY(7), 960, 0.01);
    EXPECT_NEAR(ItemCentreY(8), 1060, 0.01);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), 7);
}

TEST_F(SnapWheelTest, AfterADragItSnapsTheNearestItemToTheCentre)
{
    wheel->SetStartingItem(7);
    FrameLoop::RunFrame();
    events.clear();
    // Up by about 2.3 items, slowly, so it settles rather than coasts.
    Drag({540, 960}, {540, 720}, 60);
    FrameLoop::RunFor(1);
    EXPECT_TRUE(wheel->IsAtRest());
    EXPECT_EQ(wheel->CentredItem(), 9);
    EXPECT_NEAR(ItemCentreY(9), 960, 0.01);
    EXPECT_EQ(events, (std::vector<int>{8, 9, 9}));
}

TEST_F(SnapWheelTest, ChangingTheStartingItemWhileShownMovesThereAtOnce)
{
    FrameLoop::RunFrame();
    EXPECT_EQ(wheel->CentredItem(), 0);
    wheel->SetStartingItem(23);
    EXPECT_EQ(wheel->CentredItem(), 23);
    EXPECT_NEAR(ItemCentreY(23), 960, 0.01);
    EXPECT_EQ(events.back(), 23);
}

TEST_F(SnapWheelTest, WheelStepsMoveOneItemEach)
{
    wheel->SetStartingItem(5);
    FrameLoop::RunFrame();
    Wheel({540, 960}, -3);
    FrameLoop::RunFor(1);
    EXPECT_EQ(wheel->CentredItem(), 8);
    EXPECT_NEAR(ItemCentreY(8), 960, 0.01);
}
