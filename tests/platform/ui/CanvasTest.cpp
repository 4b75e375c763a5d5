/*
 * Checks how a canvas maps its reference units to window pixels, and how rectangles, hit tests and
 * group flags below it work out. Tests set the window size first, build objects under a canvas,
 * then compare sizes, corners and converted points with values worked out by hand. Local y grows
 * upward from the canvas centre, while window y grows downward from the top.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Screen.h"

namespace {

struct Scaling {
    int width, height;
    // scale is window pixels per reference unit. referenceHeight is the canvas height in those
    // units, the window height divided by scale.
    float scale, referenceHeight;
};

class CanvasScaling : public testing::TestWithParam<Scaling> {};

// The scale is the smaller of width / 1080 and height / 1920, so the reference area fits both
// ways. For 720 x 960 these are 0.667 and 0.5; at 0.5 the canvas is 540 pixels wide, with 90 left
// over on each side.
TEST_P(CanvasScaling, FitsTheWholeReferenceAreaCentred)
{
    const auto& p = GetParam();
    Screen::SetSize(p.width, p.height);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->ApplyScreen();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), p.scale);
    EXPECT_FLOAT_EQ(canvas->Transform()->Size().x, 1080);
    EXPECT_NEAR(canvas->Transform()->Size().y, p.referenceHeight, 0.01);
    // The canvas takes the window's full height and its reference width, centred.
    const float side = (p.width - 1080 * p.scale) / 2;
    // Corners run from bottom left to top left, top right and bottom right, so 1 and 3 are
    // opposite corners and fix the whole rectangle.
    const auto corners = canvas->Transform()->ScreenCorners();
    EXPECT_NEAR(corners[1].x, side, 0.01);
    EXPECT_NEAR(corners[1].y, 0, 0.01);
    EXPECT_NEAR(corners[3].x, p.width - side, 0.01);
    EXPECT_NEAR(corners[3].y, p.height, 0.01);
    const RectF pixels = Canvas::PixelRect();
    EXPECT_NEAR(pixels.x, side, 0.01);
    EXPECT_NEAR(pixels.width, 1080 * p.scale, 0.01);
    EXPECT_NEAR(pixels.height, p.height, 0.01);
    // A tap at a pixel lands on the reference point the drawing put there.
    const Vector2 middleOfTheLeftEdge = canvas->Transform()->ScreenToLocalPoint({side + 1, p.height / 2.0f});
    // One pixel in from the left edge is 1 / scale units: at scale 0.5 that is -540 + 2 = -538.
    EXPECT_NEAR(middleOfTheLeftEdge.x, -540 + 1 / p.scale, 0.01);
    EXPECT_NEAR(middleOfTheLeftEdge.y, 0, 0.01);
}

// A window taller than the reference shape, such as 540 x 1170, gains canvas height (1170 / 0.5 =
// 2340). The wider ones keep 1920 and get side margins.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasScaling,
    testing::Values(Scaling{1080, 1920, 1, 1920}, Scaling{540, 960, 0.5f, 1920}, Scaling{540, 1170, 0.5f, 2340},
        Scaling{720, 960, 0.5f, 1920}, Scaling{1280, 720, 0.375f, 1920}, Scaling{800, 800, 800 / 1920.0f, 1920}));

class Layout : public testing::Test {
protected:
    void SetUp() override
    {
        // Half the reference size in both directions, so a reference unit is half a pixel in the
        // tests below.
        Screen::SetSize(540, 960);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    GameObject* canvas = nullptr;
};

void ExpectNear(Vector2 a, Vector2 b)
{
    EXPECT_NEAR(a.x, b.x, 0.01) << "x";
    EXPECT_NEAR(a.y, b.y, 0.01) << "y";
}

TEST_F(Layout, StretchedAnchorsKeepTheirMargins)
{
    auto* panel = GameObject::Create("Panel", canvas)->Transform();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 0.5f});
    panel->SetSizeDelta({-100, -200}); // 50 each side, 100 top and bottom
    // The anchors span 1080 x 960 units, the lower half of the canvas; the negative deltas shrink
    // that to 980 x 760.
    EXPECT_EQ(panel->Size(), (Vector2{980, 760}));
    const auto c = panel->ScreenCorners();
    // Reference units are half a pixel on this window; y grows downward on the window.
    ExpectNear(c[0], {25, 910});
    // The top edge lies 860 units above the bottom, 430 pixels, so its window y is 960 - 430 =
    // 530.
    ExpectNear(c[2], {515, 530});
}

TEST_F(Layout, PivotPositionScaleAndRotation)
{
    auto* box = GameObject::Create("Box", canvas)->Transform();
    box->SetAnchorMin({0, 1});
    box->SetAnchorMax({0, 1}); // the top-left corner
    box->SetPivot({0, 1});
    box->SetAnchoredPosition({100, -100});
    box->SetSizeDelta({200, 100});
    // The pivot corner is 100 units, or 50 pixels, in from the left and top. Half of the 100 x 50
    // pixel box added to that gives (100, 75).
    ExpectNear(box->ScreenCenter(), {100, 75});

    auto* child = GameObject::Create("Child", box->GameObject())->Transform();
    child->SetSizeDelta({40, 20});
    child->SetLocalScale({2, 2, 1});
    child->SetLocalRotation(90);
    // Centred in the box; turned a quarter counter-clockwise, the width runs upward.
    const auto c = child->ScreenCorners();
    ExpectNear(child->ScreenCenter(), {100, 75});
    // Scaled, the child is 40 x 20 pixels; turned, it is 20 wide and 40 high, covering x 90 to 110
    // and y 55 to 95. Its own bottom-left corner ends up at the bottom right.
    ExpectNear(c[0], {110, 95});
    EXPECT_TRUE(child->ContainsScreenPoint({100, 56}));
    EXPECT_FALSE(child->ContainsScreenPoint({125, 75}));
    // 20 pixels up the window is 40 reference units, which the turn makes local +x;
    // the scale of 2 halves it again.
    ExpectNear(child->ScreenToLocalPoint({100, 55}), {20, 0});

    child->SetLocalPosition({0, 0, 0});
    // Local position counts from the parent's pivot, the box's top-left corner, and anchored
    // position from the child's anchor at the box's centre. That centre is at (100, -50) from the
    // pivot, hence the opposite sign here.
    EXPECT_EQ(child->AnchoredPosition(), (Vector2{-100, 50}));
}

TEST_F(Layout, ACollapsedRectangleCoversNoPoint)
{
    auto* box = GameObject::Create("Box", canvas)->Transform();
    box->SetSizeDelta({400, 400});
    const Vector2 centre = box->ScreenCenter();
    EXPECT_TRUE(box->ContainsScreenPoint(centre));
    // A zero scale on either axis cannot be inverted to bring a window point into local space, so
    // the hit test has to answer no, even for the centre that was inside a moment before.
    for (Vector3 scale : {Vector3{0, 0, 0}, Vector3{0, 1, 1}, Vector3{1, 0, 1}}) {
        box->SetLocalScale(scale);
        EXPECT_FALSE(box->ContainsScreenPoint(centre)) << scale.x << " x " << scale.y;
        EXPECT_FALSE(box->ContainsScreenPoint({0, 0})) << scale.x << " x " << scale.y;
    }
}

// Alpha is the product up the parents, 0.5 * 0.5, while a single group saying no is enough for the
// flags. A group also applies to its own object, so inner refuses raycasts while outer, above it,
// allows them.
TEST_F(Layout, GroupsMultiplyAlphaAndAnyCanTurnFlagsOff)
{
    auto* outer = GameObject::Create("Outer", canvas);
    auto* inner = GameObject::Create("Inner", outer);
    auto* leaf = GameObject::Create("Leaf", inner);
    auto* g1 = outer->AddComponent<CanvasGroup>();
    auto* g2 = inner->AddComponent<CanvasGroup>();
    g1->SetAlpha(0.5f);
    g2->SetAlpha(0.5f);
    g1->SetInteractable(false);
    g2->SetBlocksRaycasts(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
    EXPECT_FALSE(CanvasGroup::IsInteractable(leaf));
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(leaf));
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(inner));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(outer));
    // A disabled group drops out of the calculation: only inner's 0.5 remains, and nothing turns
    // interaction off any more.
    g1->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::IsInteractable(leaf));
}

} // namespace
