/*
 * Checks the shortcuts that tween scene objects and widgets directly, from call to final property
 * value. Each test creates objects, starts tweens on their transform, image, label or group, steps
 * the simulated clock and reads the properties back. Tweens are filed under the object that owns
 * the component, which lets one call stop them together, and they end when the object or component
 * they write to is destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/tween/TweenFixture.h"

using ObjectTweens = TweenTest;

TEST_F(ObjectTweens, TransformTweensLandExactlyAndAreFiledUnderTheirObject)
{
    auto* object = GameObject::Create("Panel");
    auto* rect = object->Transform();
    rect->SetLocalScale({1.03f, 1.03f, 1});
    // OutBack overshoots on its way, yet the scale must land on the exact end value.
    TweenExtensions::ScaleTo(rect, {1.3f, 1.3f, 1.3f}, 0.1).SetEase(Ease::OutBack);
    TweenExtensions::AnchorPosTo(rect, {40, -20}, 0.15);
    FrameLoop::RunFor(0.15);
    EXPECT_EQ(rect->LocalScale(), (Vector3{1.3f, 1.3f, 1.3f}));
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{40, -20}));

    TweenExtensions::LocalMoveTo(rect, {300, 0, 0}, 0.3);
    TweenExtensions::ShakeRotation(rect, 0.5, 15);
    TweenExtensions::ScaleTo(GameObject::Create("Other")->Transform(), {0, 0, 0}, 0.05);
    FrameLoop::RunFor(0.1);
    // The move of 0.3 s and the shake of 0.5 s are still running and make the two. The 0.05 s
    // scale on the other object has already ended, so the manager is left empty.
    EXPECT_EQ(TweenExtensions::Kill(object), 2);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(ObjectTweens, LocalJumpHopsAndLandsOnItsEnd)
{
    auto* rect = GameObject::Create("Bubble")->Transform();
    const Vector3 home = rect->LocalPosition();
    // With the end equal to the start, linear easing puts the full height of 20 exactly at half
    // time.
    TweenExtensions::LocalJumpTo(rect, home, 20, 1, 0.2).SetEase(Ease::Linear);
    FrameLoop::RunFor(0.1);
    EXPECT_NEAR(rect->LocalPosition().y, home.y + 20, 1e-3);
    FrameLoop::RunFor(0.1);
    EXPECT_EQ(rect->LocalPosition(), home);
}

TEST_F(ObjectTweens, ShakeTurnsOnlyTheRotationAndSettlesBack)
{
    auto* rect = GameObject::Create("Icon")->Transform();
    rect->SetLocalRotation(5);
    const Vector3 position = rect->LocalPosition();
    TweenManager::SetRandomSeed(11);
    TweenExtensions::ShakeRotation(rect, 0.5, 15, 10, 0);
    float widest = 0;
    // 0.5 s is 30 frames at 60 per second. The first 29 are watched for the widest turn and a
    // steady position, and the last must restore the angle exactly.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        widest = std::max(widest, std::abs(rect->LocalRotation() - 5));
        EXPECT_EQ(rect->LocalPosition(), position);
    }
    EXPECT_GT(widest, 5);
    EXPECT_LE(widest, 15 + 1e-4);
    Frames(1);
    EXPECT_EQ(rect->LocalRotation(), 5);
}

TEST_F(ObjectTweens, DestroyedObjectEndsItsTweensWithoutCompleting)
{
    auto* object = GameObject::Create("Guide");
    bool completed = false;
    bool killed = false;
    // An endless tween cannot finish by itself, so the kill callback shows that destroying the
    // object ended it.
    TweenExtensions::ScaleTo(object->Transform(), {1.1f, 1.1f, 1.1f}, 0.5).SetLoops(-1, LoopType::Yoyo).OnKill([&] {
        killed = true;
    });
    auto once =
        TweenExtensions::LocalMoveTo(object->Transform(), {10, 0, 0}, 1.0).OnComplete([&] { completed = true; });
    FrameLoop::RunFor(0.2);
    GameObject::Destroy(object);
    // Long enough for the 1 s move to have completed had it outlived its object, which gives the
    // completed check its meaning.
    FrameLoop::RunFor(2.0);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(once.IsActive());
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(ObjectTweens, WidgetTweensLandExactlyAndFadesKeepTheHue)
{
    auto* object = GameObject::Create("Button");
    auto* image = object->AddComponent<Image>();
    // The label sits on a child object, so its tweens are filed apart from those of the image and
    // group, which share the button.
    auto* label = GameObject::Create("Label", object)->AddComponent<Text>();
    auto* group = object->AddComponent<CanvasGroup>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    image->SetFillAmount(0);
    label->SetColor({1, 0, 0, 1});
    group->SetAlpha(0);

    TweenExtensions::FadeTo(image, 0.1f, 0.1);
    TweenExtensions::ColorTo(label, Color::FromBytes(51, 102, 153), 0.1);
    TweenExtensions::FadeTo(group, 1, 0.05).SetEase(Ease::Linear);
    TweenExtensions::FillTo(image, 0.5f, 0.5);
    TweenExtensions::TypeText(label, "<b>Go</b>", 0.1);
    FrameLoop::RunFor(0.05);
    EXPECT_EQ(group->Alpha(), 1);
    // Halfway through the fade, red and blue must be exactly what was set: a fade changes alpha
    // alone.
    EXPECT_EQ(image->GetColor().r, 0.2f);
    EXPECT_EQ(image->GetColor().b, 0.6f);
    FrameLoop::RunFor(0.05);
    EXPECT_EQ(image->GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.1f}));
    // Bytes 51, 102 and 153 are 0.2, 0.4 and 0.6 of 255.
    EXPECT_EQ(label->GetColor(), Color::FromBytes(51, 102, 153));
    EXPECT_EQ(label->GetText(), "<b>Go</b>");
    EXPECT_EQ(TweenExtensions::Kill(image), 1); // the fill, filed under the button
    EXPECT_EQ(TweenExtensions::Kill(label), 0); // its own object's tweens are done
}

TEST_F(ObjectTweens, DestroyedComponentEndsOnlyItsOwnTweens)
{
    auto* object = GameObject::Create("Cell");
    auto* image = object->AddComponent<Image>();
    image->SetColor({1, 1, 1, 1});
    auto fade = TweenExtensions::FadeTo(image, 0, 1.0);
    auto scale = TweenExtensions::ScaleTo(object->Transform(), {2, 2, 2}, 1.0);
    FrameLoop::RunFor(0.2);
    GameObject::Destroy(image);
    FrameLoop::RunFor(1.0);
    EXPECT_FALSE(fade.IsActive());
    // Inactive but not complete tells a tween that was cut short from one that reached its end.
    // The scale, which depends on the object and not the image, does complete.
    EXPECT_FALSE(fade.IsComplete());
    EXPECT_TRUE(scale.IsComplete());
    EXPECT_EQ(object->Transform()->LocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(ObjectTweens, MissingComponentIsACallerError)
{
    EXPECT_THROW(TweenExtensions::ScaleTo(nullptr, {1, 1, 1}, 0.1), std::invalid_argument);
    EXPECT_THROW(TweenExtensions::LocalJumpTo(nullptr, {}, 20, 1, 0.1), std::invalid_argument);
    // The cast chooses an overload, as FadeTo also accepts an image and a bare nullptr would not
    // say which is meant.
    EXPECT_THROW(TweenExtensions::FadeTo(static_cast<CanvasGroup*>(nullptr), 1, 0.1), std::invalid_argument);
    EXPECT_THROW(TweenExtensions::TypeText(nullptr, "x", 0.1), std::invalid_argument);
    // Killing by a null object is no error, unlike starting a tween on one: it matches nothing and
    // returns 0.
    EXPECT_EQ(TweenExtensions::Kill(static_cast<const GameObject*>(nullptr)), 0);
}
