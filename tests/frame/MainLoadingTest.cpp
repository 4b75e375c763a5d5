/*
 * Checks the loading indicator through its static start and stop calls, which act on whichever
 * instance is current. The scene's contents come from a replaceable function, so a test can swap
 * it and load again to get a scene with no indicator or one lacking its loader. The ring's
 * rotation under the virtual clock shows whether it is turning.
 */
#include <gtest/gtest.h>

#include <functional>

#include "frame/LoadingRingAnimator.h"
#include "frame/MainLoading.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneManager.h"

namespace {

// An indicator as the main scene wires it: a hidden loader whose arc turns.
MainLoading* MakeIndicator(const std::string& name)
{
    auto* root = GameObject::Create(name);
    auto* loader = GameObject::Create("Loader", root);
    // Hidden from the start, so a visible loader can only come from StartLoading.
    loader->SetActive(false);
    auto* arc = GameObject::Create("Arc", loader);
    auto* indicator = root->AddComponent<MainLoading>();
    indicator->loader = loader;
    indicator->animator = arc->AddComponent<LoadingRingAnimator>();
    return indicator;
}

class MainLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        // The lambda reads fill at each load, not at registration, so replacing fill takes effect
        // with the next Load.
        SceneManager::RegisterScene("MainScene", [this](Scene&) { fill(); });
        Load();
    }
    static void Load()
    {
        SceneManager::LoadScene("MainScene");
        // The frame lets the load settle before a test looks up the instance.
        FrameLoop::RunFrame();
    }
    static float Turn(MainLoading* indicator) { return indicator->animator->Transform()->LocalRotation(); }

    // Initialised with the fixture, so it is ready before SetUp performs the first load.
    std::function<void()> fill = [] { MakeIndicator("MainLoading"); };
};

TEST_F(MainLoadingTest, StartShowsTheIndicatorTurningFromTheTopAndStopHidesIt)
{
    auto* indicator = MainLoading::Instance();
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->loader->ActiveSelf());

    MainLoading::StartLoading();
    EXPECT_TRUE(indicator->loader->ActiveSelf());
    FrameLoop::RunFor(0.25);
    // A turn a second, clockwise.
    EXPECT_NEAR(Turn(indicator), -90, 1);

    // Started again while shown: the trigger restarts the turn.
    MainLoading::StartLoading();
    EXPECT_FLOAT_EQ(Turn(indicator), 0);
    // 0.1 of a turn is 36 degrees. Without the restart the angle would carry on from -90 to about
    // -126.
    FrameLoop::RunFor(0.1);
    EXPECT_NEAR(Turn(indicator), -36, 1);

    MainLoading::StopLoading();
    // Stopping twice must be harmless.
    MainLoading::StopLoading();
    EXPECT_FALSE(indicator->loader->ActiveSelf());
    const float stopped = Turn(indicator);
    // Half a second would add 180 degrees if the ring still turned while hidden.
    FrameLoop::RunFor(0.5);
    EXPECT_FLOAT_EQ(Turn(indicator), stopped);
}

TEST_F(MainLoadingTest, TheFirstInstanceStaysUntilItsSceneGoes)
{
    auto* first = MainLoading::Instance();
    // A second indicator in the same scene must not replace the current one, so StartLoading still
    // reaches only the first.
    auto* second = MakeIndicator("Another");
    FrameLoop::RunFrame();
    EXPECT_EQ(MainLoading::Instance(), first);
    MainLoading::StartLoading();
    EXPECT_TRUE(first->loader->ActiveSelf());
    EXPECT_FALSE(second->loader->ActiveSelf());

    // A reload takes the old one away; the new scene's indicator takes its place.
    Load();
    ASSERT_NE(MainLoading::Instance(), nullptr);
    EXPECT_NE(MainLoading::Instance(), first);
    EXPECT_FALSE(MainLoading::Instance()->IsDestroyed());
}

TEST_F(MainLoadingTest, WithoutAnInstanceOrALoaderStartAndStopDoNothing)
{
    fill = [] {};
    Load();
    EXPECT_EQ(MainLoading::Instance(), nullptr);
    MainLoading::StartLoading();
    MainLoading::StopLoading();

    // Destroys the loader but keeps the indicator, so the calls find an instance whose loader is
    // gone.
    fill = [] { GameObject::Destroy(MakeIndicator("MainLoading")->loader.Get()); };
    Load();
    ASSERT_NE(MainLoading::Instance(), nullptr);
    MainLoading::StartLoading();
    MainLoading::StopLoading();
}

TEST(LoadingRingAnimator, TriggersAreKnownByTheirNamesHash)
{
    EXPECT_EQ(LoadingRingAnimator::StringToHash("start_loading"), LoadingRingAnimator::StringToHash("start_loading"));
    EXPECT_NE(LoadingRingAnimator::StringToHash("start_loading"), LoadingRingAnimator::StringToHash("stop_loading"));

    FrameLoop::UseVirtualClock();
    auto* ring = GameObject::Create("Ring")->AddComponent<LoadingRingAnimator>();
    // An animator on its own turns without any trigger: half a second gives half a turn, -180
    // degrees.
    FrameLoop::RunFor(0.5);
    const float turned = ring->Transform()->LocalRotation();
    EXPECT_NEAR(turned, -180, 1);
    // The stop trigger leaves the angle where it was, while the start trigger resets it to 0.
    ring->SetTrigger(LoadingRingAnimator::StringToHash("stop_loading"));
    EXPECT_FLOAT_EQ(ring->Transform()->LocalRotation(), turned);
    ring->SetTrigger(LoadingRingAnimator::StringToHash("start_loading"));
    EXPECT_FLOAT_EQ(ring->Transform()->LocalRotation(), 0);
}

} // namespace
