/*
 * Checks how a slider turns set values, limits and pointer positions into one value, and how that
 * value reaches its listeners, fill and handle. The fixture builds the slider by hand and records
 * each notification in changes, so a test can tell a silent change from an announced one. With
 * limits 0 to 100 on a 1000-pixel track, one unit is 10 pixels and value v puts the handle at x 40
 * + 10v.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <limits>
#include <vector>

#include "tests/platform/ui/WidgetFixture.h"

namespace {

// A 1000-pixel track from x 40 to 1040 at y 960, with a fill and a 40-pixel handle.
class SliderTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        GameObject* root = Box("Slider", canvas, {1000, 40});
        slider = root->AddComponent<Slider>();
        GameObject* fillArea = Box("Fill Area", root, {0, 0}, {540, 960}, false);
        Stretch(fillArea);
        GameObject* fill = Box("Fill", fillArea, {0, 0}, {540, 960}, false);
        Stretch(fill);
        GameObject* area = Box("Handle Slide Area", root, {0, 0}, {540, 960}, false);
        Stretch(area);
        GameObject* handle = Box("Handle", area, {40, 40});
        slider->fillRect = fill->Transform();
        slider->handleRect = handle->Transform();
        slider->SetMaxValue(100);
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        FrameLoop::RunFrame();
    }

    float HandleX() const { return slider->handleRect->ScreenCenter().x; }

    Slider* slider = nullptr;
    std::vector<float> changes;
};

} // namespace

TEST_F(SliderTest, ValueStaysWithinTheLimitsAndOnWholeNumbers)
{
    slider->SetWholeNumbers(true);
    struct Case {
        float set;
        float kept;
    };
    // The cases run on one slider in turn, so NaN arrives while the value is 100: getting 0 shows
    // that it is replaced, not ignored.
    for (const Case& c : {Case{36.4f, 36}, Case{36.6f, 37}, Case{-5, 0}, Case{250, 100},
             Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.set);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.kept);
    }
}

TEST_F(SliderTest, ListenersHearOnlyRealChanges)
{
    slider->SetValue(40);
    slider->SetValue(40);
    slider->SetValueWithoutNotify(10);
    EXPECT_EQ(slider->Value(), 10);
    slider->SetValue(10);
    // A limit that cuts the value moves it, and says so.
    slider->SetMaxValue(5);
    EXPECT_EQ(changes, (std::vector<float>{40, 5}));
    // Raising the limit again does not bring back the 10 that was cut to 5.
    slider->SetMaxValue(100);
    EXPECT_EQ(slider->Value(), 5);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue)
{
    slider->SetValueWithoutNotify(25);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.25f);
    EXPECT_NEAR(HandleX(), 40 + 250, 0.01);
    EXPECT_NEAR(slider->fillRect->ScreenCorners()[2].x, 290, 0.01);
}

TEST_F(SliderTest, TapOnTheTrackMovesTheValueThere)
{
    Tap({40 + 750, 960});
    EXPECT_NEAR(slider->Value(), 75, 1e-3);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(HandleX(), 790, 0.01);
}

TEST_F(SliderTest, DraggingTheHandleKeepsTheGrabPoint)
{
    slider->SetWholeNumbers(true);
    slider->SetValueWithoutNotify(30);
    // Grab the handle off its centre: the press alone must not move the value.
    const Vector2 grab{HandleX() + 12, 960};
    // The handle stands at 340 and reaches 20 to each side, so 352 is still on it. Taken as a
    // track position, 352 would give 31.
    Send(InputEventType::PointerDown, grab);
    EXPECT_EQ(slider->Value(), 30);
    // 10 pixels a unit: a drag of 30 pixels in steps of 3 passes 31, 32 and 33 once each.
    for (int i = 1; i <= 10; ++i) {
        Send(InputEventType::PointerMove, {grab.x + 3.0f * i, 960});
        FrameLoop::RunFrame();
    }
    // The release is at the last move's position, so it adds no change.
    Send(InputEventType::PointerUp, {grab.x + 30, 960});
    EXPECT_EQ(slider->Value(), 33);
    EXPECT_EQ(changes, (std::vector<float>{31, 32, 33}));
}

TEST_F(SliderTest, DragPastTheEndsStopsAtTheLimits)
{
    Drag({540, 960}, {1500, 960});
    EXPECT_EQ(slider->Value(), 100);
    // The value is now 100, so this drag starts on the handle at 1040.
    Drag({1040, 960}, {-300, 960});
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer)
{
    slider->interactable = false;
    Tap({790, 960});
    Drag({540, 960}, {900, 960});
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_TRUE(changes.empty());
}
