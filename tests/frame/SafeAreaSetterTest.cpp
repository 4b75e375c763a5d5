/*
 * Checks the anchors that the setter gives to a panel lying directly under a canvas. Each test
 * sets the screen size and the safe area, runs a frame and reads the anchors, and a later change
 * shows after the next frame. The cases are an area that changes, a screen of size zero and a
 * window wider than the canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frame/SafeAreaSetter.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace {

// Anchors are fractions of the parent's rectangle, so the panel has to be a child of the canvas
// for the numbers below to hold.
RectTransform* MakePanel()
{
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* panel = GameObject::Create("Panel", canvas);
    panel->AddComponent<SafeAreaSetter>();
    return panel->Transform();
}

TEST(SafeAreaSetter, ThePanelCoversTheSafeAreaAndFollowsItsChanges)
{
    FrameLoop::UseVirtualClock();
    Screen::SetSize(1080, 2200);
    Screen::SetSafeArea({0, 100, 1080, 2000});
    auto* panel = MakePanel();
    FrameLoop::RunFrame();
    EXPECT_NEAR(panel->AnchorMin().x, 0, 1e-5);
    // The area is given as x, y, width and height: the lower edge is 100 / 2200 = 0.04545 and the
    // upper one (100 + 2000) / 2200 = 0.95454.
    EXPECT_NEAR(panel->AnchorMin().y, 0.04545, 1e-4);
    EXPECT_NEAR(panel->AnchorMax().x, 1, 1e-5);
    EXPECT_NEAR(panel->AnchorMax().y, 0.95454, 1e-4);

    Screen::SetSafeArea({0, 0, 1080, 2100});
    FrameLoop::RunFrame();
    EXPECT_NEAR(panel->AnchorMin().y, 0, 1e-5);
    EXPECT_NEAR(panel->AnchorMax().y, 2100.0 / 2200, 1e-4);
}

TEST(SafeAreaSetter, AScreenWithoutSizeLeavesTheAnchorsUntilItHasOne)
{
    FrameLoop::UseVirtualClock();
    Screen::SetSize(0, 0);
    Screen::SetSafeArea({0, 100, 1080, 2000});
    auto* panel = MakePanel();
    FrameLoop::RunFrame();
    EXPECT_FALSE(std::isnan(panel->AnchorMin().y));
    EXPECT_FALSE(std::isnan(panel->AnchorMax().x));

    // Only the size changes. The safe area set earlier is still in force and gives the same
    // fractions as in the first test.
    Screen::SetSize(1080, 2200);
    FrameLoop::RunFrame();
    EXPECT_NEAR(panel->AnchorMin().y, 0.04545, 1e-4);
    EXPECT_NEAR(panel->AnchorMax().y, 0.95454, 1e-4);
}

TEST(SafeAreaSetter, OnAWideWindowThePanelStaysOnTheCentredCanvas)
{
    FrameLoop::UseVirtualClock();
    // 1280 x 720: the canvas is 405 pixels wide, from x = 437.5.
    Screen::SetSize(1280, 720);
    Screen::ClearSafeArea();
    auto* panel = MakePanel();
    FrameLoop::RunFrame();
    EXPECT_NEAR(panel->AnchorMin().x, 0, 1e-5);
    EXPECT_NEAR(panel->AnchorMin().y, 0, 1e-5);
    EXPECT_NEAR(panel->AnchorMax().x, 1, 1e-5);
    EXPECT_NEAR(panel->AnchorMax().y, 1, 1e-5);

    // A notch that reaches into the canvas from the left, and a bar at the foot.
    Screen::SetSafeArea({500, 20, 780, 700});
    FrameLoop::RunFrame();
    // The area starts 62.5 pixels inside the canvas, which gives 62.5 / 405 = 0.154. Its right
    // edge, 500 + 780 = 1280, lies beyond the canvas's own at 842.5, so the anchor stops at 1.
    EXPECT_NEAR(panel->AnchorMin().x, (500 - 437.5) / 405, 1e-4);
    EXPECT_NEAR(panel->AnchorMin().y, 20.0 / 720, 1e-4);
    EXPECT_NEAR(panel->AnchorMax().x, 1, 1e-5);
    EXPECT_NEAR(panel->AnchorMax().y, 1, 1e-5);
}

} // namespace
