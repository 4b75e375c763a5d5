#include <array>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

namespace {

// A root mapped to a 540 x 960 window, a stretched panel in it, a box in the panel, and a
// spare object to move things under. Every value is off its default, so each setter
// below changes what the box's corners are.
struct Tree {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* box = GameObject::Create("Box", panel);
    GameObject* spare = GameObject::Create("Spare", root);

    Tree()
    {
        auto* r = root->Transform();
        r->SetSizeDelta({1080, 1920});
        r->SetRootToScreen(Affine2{0.5f, 0, 0, -0.5f, 270, 480});
        auto* p = panel->Transform();
        p->SetAnchorMin({0.1f, 0.2f});
        p->SetAnchorMax({0.9f, 0.6f});
        p->SetPivot({0.25f, 0.75f});
        p->SetSizeDelta({-40, 30});
        p->SetAnchoredPosition({12, -34});
        auto* b = box->Transform();
        b->SetAnchorMin({0, 0});
        b->SetAnchorMax({0.5f, 1});
        b->SetSizeDelta({-10, -20});
        b->SetAnchoredPosition({5, 7});
        spare->Transform()->SetAnchoredPosition({-200, 300});
        spare->Transform()->SetSizeDelta({300, 200});
    }
};

using Corners = std::array<Vector2, 4>;

// What every read of the box gives, all of them at once.
struct Reading {
    Corners corners;
    Vector2 size;
    Vector3 local;
    Vector2 centre;

    bool operator==(const Reading&) const = default;
};

Reading Read(const GameObject* box)
{
    const RectTransform* t = box->Transform();
    return {t->ScreenCorners(), t->Size(), t->LocalPosition(), t->ScreenCenter()};
}

void ExpectSame(const Reading& got, const Reading& want)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got.corners[i].x, want.corners[i].x) << "corner " << i;
        EXPECT_EQ(got.corners[i].y, want.corners[i].y) << "corner " << i;
    }
    EXPECT_EQ(got.size.x, want.size.x);
    EXPECT_EQ(got.size.y, want.size.y);
    EXPECT_EQ(got.local.x, want.local.x);
    EXPECT_EQ(got.local.y, want.local.y);
}

struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
};

const Change CHANGES[] = {
    {"parent anchor min",
        [](Tree& t) {
            t.panel->Transform()->SetAnchorMin({0, 0.1f});
        }},
    {"parent anchor max",
        [](Tree& t) {
            t.panel->Transform()->SetAnchorMax({1, 0.8f});
        }},
    {"parent pivot",
        [](Tree& t) {
            t.panel->Transform()->SetPivot({0.5f, 0.5f});
        }},
    {"parent position",
        [](Tree& t) {
            t.panel->Transform()->SetAnchoredPosition({80, 90});
        }},
    {"parent local position",
        [](Tree& t) {
            t.panel->Transform()->SetLocalPosition({-30, 44, 0});
        }},
    {"parent size delta",
        [](Tree& t) {
            t.panel->Transform()->SetSizeDelta({100, -60});
        }},
    {"parent size",
        [](Tree& t) {
            t.panel->Transform()->SetSize({500, 400});
        }},
    {"parent scale",
        [](Tree& t) {
            t.panel->Transform()->SetLocalScale({0.5f, 2, 1});
        }},
    {"parent rotation", [](Tree& t) { t.panel->Transform()->SetLocalRotation(30); }},
    {"root size",
        [](Tree& t) {
            t.root->Transform()->SetSizeDelta({1080, 2400});
        }},
    {"root to screen",
        [](Tree& t) {
            t.root->Transform()->SetRootToScreen(Affine2{1, 0, 0, -1, 540, 960});
        }},
    {"root mapping cleared", [](Tree& t) { t.root->Transform()->ClearRootToScreen(); }},
    {"own pivot",
        [](Tree& t) {
            t.box->Transform()->SetPivot({1, 0});
        }},
    {"own scale",
        [](Tree& t) {
            t.box->Transform()->SetLocalScale({3, 3, 1});
        }},
    {"moved under another parent", [](Tree& t) { t.box->SetParent(t.spare); }},
    {"parent moved under another parent", [](Tree& t) { t.panel->SetParent(t.spare); }},
    {"made a root", [](Tree& t) { t.box->SetParent(nullptr); }},
};

// The box read before a change and after it gives what a tree built with the change
// from the start gives: nothing read before the change is kept past it.
TEST(RectTransformCache, ReadsFollowEveryChangeAboveAndAtTheObject)
{
    for (const Change& change : CHANGES) {
        SCOPED_TRACE(change.name);
        Tree warm;
        const Reading before = Read(warm.box);
        change.apply(warm);
        const Reading after = Read(warm.box);

        Tree fresh;
        change.apply(fresh);
        ExpectSame(after, Read(fresh.box));
        EXPECT_FALSE(after == before) << "the change moved nothing, so it shows nothing";
        GameObject::Destroy(warm.root);
        GameObject::Destroy(fresh.root);
    }
}

// Hit testing reads the same kept matrix: a point follows the box when its parent moves.
TEST(RectTransformCache, HitTestingFollowsAMovedParent)
{
    Tree tree;
    auto* box = tree.box->Transform();
    const Vector2 centre = box->ScreenCenter();
    ASSERT_TRUE(box->ContainsScreenPoint(centre));

    tree.panel->Transform()->SetAnchoredPosition({12 + 600, -34});
    EXPECT_FALSE(box->ContainsScreenPoint(centre));
    EXPECT_TRUE(box->ContainsScreenPoint({centre.x + 300, centre.y}));
    const Vector2 local = box->ScreenToLocalPoint({centre.x + 300, centre.y});
    const Vector2 lo = box->RectMin();
    const Vector2 size = box->Size();
    EXPECT_NEAR(local.x, lo.x + size.x / 2, 1e-3);
    EXPECT_NEAR(local.y, lo.y + size.y / 2, 1e-3);

    // Scaled to a line, it covers nothing, though a moment ago it covered the point.
    tree.panel->Transform()->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(box->ContainsScreenPoint({centre.x + 300, centre.y}));
}

// Setting a value to what it holds changes nothing, and a later real change still shows.
TEST(RectTransformCache, SettingTheSameValueKeepsReadsRight)
{
    Tree tree;
    const Reading before = Read(tree.box);
    auto* panel = tree.panel->Transform();
    panel->SetAnchoredPosition(panel->AnchoredPosition());
    panel->SetSizeDelta(panel->SizeDelta());
    tree.root->Transform()->SetRootToScreen(Affine2{0.5f, 0, 0, -0.5f, 270, 480});
    ExpectSame(Read(tree.box), before);

    panel->SetSizeDelta({0, 0});
    EXPECT_NE(Read(tree.box).size.x, before.size.x);
}

} // namespace
