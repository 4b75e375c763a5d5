#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"

namespace {

// A type with a kind bit, a subclass that shares it, another with a bit of its own, and
// one without any.
class Shape : public Component {
public:
    using KindRoot = Shape;
    Shape() { AddKind(KindOf<Shape>()); }
};
class Circle : public Shape {};
class Square : public Shape {};
class Marker : public Component {
public:
    using KindRoot = Marker;
    Marker() { AddKind(KindOf<Marker>()); }
};
class Plain : public Component {};

// Lookups by a kinded type answer what a cast answers: a subclass is found as its base,
// a base or a sibling type never as a subclass.
TEST(ComponentKind, LookupsAnswerWhatACastWould)
{
    FrameLoop::UseVirtualClock();
    auto* o = GameObject::Create("O");
    auto* circle = o->AddComponent<Circle>();
    EXPECT_EQ(o->GetComponent<Shape>(), circle);
    EXPECT_EQ(o->GetComponent<Circle>(), circle);
    EXPECT_EQ(o->GetComponent<Square>(), nullptr);
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);

    auto* shape = GameObject::Create("Child", o)->AddComponent<Shape>();
    EXPECT_EQ(shape->GetComponent<Circle>(), nullptr);
    EXPECT_EQ(shape->GetComponentInParent<Circle>(), circle);
    EXPECT_EQ(o->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{circle, shape}));
    EXPECT_EQ(o->GetComponentsInChildren<Circle>(), (std::vector<Circle*>{circle}));

    auto* marker = o->AddComponent<Marker>();
    o->AddComponent<Plain>();
    EXPECT_EQ(o->GetComponent<Marker>(), marker);
    EXPECT_EQ(o->GetComponents<Component>().size(), 4u);
    EXPECT_NE(o->GetComponent<Plain>(), nullptr);
}

// A destroyed component stops being found once it is gone, and the others still are.
TEST(ComponentKind, ADestroyedComponentIsNoLongerFound)
{
    FrameLoop::UseVirtualClock();
    auto* o = GameObject::Create("O");
    auto* circle = o->AddComponent<Circle>();
    auto* marker = o->AddComponent<Marker>();
    GameObject::Destroy(circle);
    FrameLoop::RunFrame();
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(o->GetComponent<Marker>(), marker);

    auto* square = o->AddComponent<Square>();
    EXPECT_EQ(o->GetComponent<Shape>(), square);
}

} // namespace
