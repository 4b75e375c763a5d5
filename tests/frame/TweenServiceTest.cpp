/*
 * Runs tweens on a virtual clock and checks values and callbacks at chosen times. Initialize picks
 * the target, and the calls chained to it start tweens that keep this target even when another one
 * is picked later. The tests go through one shared instance, so the picked target also stays in
 * place from one statement to the next. The last test covers how that shared instance is replaced.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/TweenService.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace {

class TweenServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock(60);
        FrameLoop::RunFrame();
    }
    // Drops tweens that are still running, so that none carries over into the next test.
    void TearDown() override { TweenManager::Clear(); }
};

TEST_F(TweenServiceTest, RetargetingLeavesEarlierTweensRunning)
{
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    b->AddComponent<CanvasGroup>()->SetAlpha(0);
    TweenService::Instance().Initialize(a).Scale({2, 2, 2}, 0.2f);
    // Picking b while the tween of a still runs must not redirect that tween.
    TweenService::Instance().Initialize(b).Scale({3, 3, 3}, 0.1f).FadeCanvasGroup(1, 0.05f);
    // 0.3 seconds outlast the longest tween, which takes 0.2, so the end values can be compared
    // exactly.
    FrameLoop::RunFor(0.3);
    EXPECT_EQ(a->Transform()->LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(b->Transform()->LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_FLOAT_EQ(b->GetComponent<CanvasGroup>()->Alpha(), 1);
}

TEST_F(TweenServiceTest, TheDelayPostponesStartAndEndAndTheDefaultEaseIsLinear)
{
    auto* a = GameObject::Create("a");
    double started = -1;
    double completed = -1;
    const double t0 = EngineTime::Time();
    // Times count from t0: the delay puts the start at 0.2 and the end at 0.2 + 0.5 = 0.7.
    TweenService::Instance().Initialize(a).Scale(
        {3, 3, 3}, 0.5f, 0.2f, Ease::Linear, [&] { started = EngineTime::Time() - t0; },
        [&] { completed = EngineTime::Time() - t0; });
    FrameLoop::RunFor(0.45);
    // Callbacks fire on frames, so a time can be late by part of a frame. The tolerance is one and
    // a half frames.
    EXPECT_NEAR(started, 0.2, 1.5 / 60);
    // Halfway through the tween a linear ease stands halfway.
    EXPECT_NEAR(a->Transform()->LocalScale().x, 2, 0.1);
    FrameLoop::RunFor(0.4);
    EXPECT_NEAR(completed, 0.7, 1.5 / 60);

    auto* c = GameObject::Create("c");
    // Neither delay nor ease is given, so reaching the halfway value after 0.25 seconds shows both
    // defaults.
    TweenService::Instance().Initialize(c).Scale({3, 3, 3}, 0.5f);
    FrameLoop::RunFor(0.25);
    EXPECT_NEAR(c->Transform()->LocalScale().x, 2, 0.1);
}

TEST_F(TweenServiceTest, ATargetThatDiesMidwayIsNotTouchedAndAMissingComponentIsTheCallersError)
{
    auto* a = GameObject::Create("a");
    a->AddComponent<Image>();
    bool completed = false;
    TweenService::Instance().Initialize(a).FadeImage(0, 1.0f, 0, Ease::Linear, {}, [&] { completed = true; });
    FrameLoop::RunFor(0.2);
    GameObject::Destroy(a);
    // This goes past the tween's planned end at 1.0, so the completion callback would have fired
    // if the tween had lived on.
    FrameLoop::RunFor(1.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenManager::Count(), 0u);

    auto* plain = GameObject::Create("plain");
    EXPECT_THROW(TweenService::Instance().Initialize(plain).FadeCanvasGroup(1, 0.1f), std::logic_error);
    GameObject::Destroy(plain);
    FrameLoop::RunFrame();
    // The failed fade above left plain as the picked target, so this call without Initialize meets
    // an object that is gone.
    EXPECT_THROW(TweenService::Instance().Scale({1, 1, 1}, 0.1f), std::logic_error) << "the target is gone";
}

TEST_F(TweenServiceTest, EachRegistrationPublishesItsOwnInstance)
{
    // As each load of the main scene does: the registry's instance publishes a second one.
    auto first = std::make_shared<TweenService>();
    auto published = std::make_shared<TweenService>();
    // Set publishes the instance passed to it, not the one it is called on.
    first->Set(published);
    EXPECT_EQ(&TweenService::Instance(), published.get());
    auto again = std::make_shared<TweenService>();
    auto republished = std::make_shared<TweenService>();
    again->Set(republished);
    EXPECT_EQ(&TweenService::Instance(), republished.get());
}

} // namespace
