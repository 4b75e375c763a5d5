/*
 * Checks which handler a press of the back key runs. A handler is installed for an owner component
 * through a static call, and there is a single place for it, so a newer handler displaces the
 * older one. A press travels as a key event through the event queue and reaches the handler during
 * the next frame. Once the owner is destroyed the handler no longer runs, and only an optional
 * second callback given along with it answers later presses.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/SwipeController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/InputEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"

namespace {

// An empty component whose lifetime bounds that of the handler installed for it.
class Owner : public Component {};

class SwipeControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        EventSystem::Install();
        SceneManager::RegisterScene(
            "MainScene", [](Scene&) { GameObject::Create("SwipeController")->AddComponent<SwipeController>(); });
        SceneManager::LoadScene("MainScene");
        FrameLoop::RunFrame();
    }

    // Enqueue only stores the event and the frame after it delivers it, so one call of this method
    // is one complete press.
    static void Back()
    {
        InputEvent e;
        e.type = InputEventType::KeyDown;
        e.key = Key::Back;
        EventSystem::Enqueue(e);
        FrameLoop::RunFrame();
    }
};

TEST_F(SwipeControllerTest, ABackPressRunsTheLatestLiveHandlerEachTime)
{
    Back(); // none installed: nothing happens

    auto* screen = GameObject::Create("Screen")->AddComponent<Owner>();
    int screenRuns = 0;
    int popupRuns = 0;
    SwipeController::OnSwipe(*screen, [&] { ++screenRuns; });
    Back();
    Back();
    EXPECT_EQ(screenRuns, 2);

    auto* popup = GameObject::Create("Popup")->AddComponent<Owner>();
    SwipeController::OnSwipe(*popup, [&] { ++popupRuns; });
    Back();
    EXPECT_EQ(popupRuns, 1);
    // The popup's handler took the place of the screen's and was not added to it, so this count
    // stays at 2.
    EXPECT_EQ(screenRuns, 2);

    // The popup closes: its handler goes with it, and the screen's is not restored.
    GameObject::Destroy(popup->GameObject());
    FrameLoop::RunFrame();
    EXPECT_FALSE(SwipeController::HasHandler());
    Back();
    EXPECT_EQ(popupRuns, 1);
    EXPECT_EQ(screenRuns, 2);
}

TEST_F(SwipeControllerTest, AHandlerMayReplaceItselfAndTwoControllersRunItOnce)
{
    auto* owner = GameObject::Create("Game")->AddComponent<Owner>();
    std::vector<std::string> runs;
    // The two handlers take turns: pause installs the continue handler, which installs pause
    // again. Each one replaces the handler that is running at that moment, so the controller has
    // to cope with a change during the call.
    std::function<void()> pause = [&] {
        runs.push_back("pause");
        SwipeController::OnSwipe(*owner, [&] {
            runs.push_back("continue");
            SwipeController::OnSwipe(*owner, pause);
        });
    };
    SwipeController::OnSwipe(*owner, pause);
    // A newcomer arriving with a scene must not double the press.
    GameObject::Create("Second")->AddComponent<SwipeController>();
    Back();
    Back();
    Back();
    // Three presses give three entries. If the second controller also ran the handler, a single
    // press would add both pause and continue.
    EXPECT_EQ(runs, (std::vector<std::string>{"pause", "continue", "pause"}));
}

TEST_F(SwipeControllerTest, NoHandlerOutlivesASceneReload)
{
    auto* screen = GameObject::Create("Screen")->AddComponent<Owner>();
    int runs = 0;
    SwipeController::OnSwipe(*screen, [&] { ++runs; });
    // The screen object belongs to the scene being replaced, so the handler loses its owner here.
    SceneManager::LoadScene("MainScene");
    FrameLoop::RunFrame();
    Back();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(SwipeController::HasHandler());
}

} // namespace

namespace {

TEST_F(SwipeControllerTest, AHandlerWhoseOwnerWentRunsOnlyItsLeftoverUntilReplaced)
{
    auto* popup = GameObject::Create("Popup")->AddComponent<Owner>();
    std::string runs;
    // The first callback is for presses while the owner lives, the second for those after it has
    // gone.
    SwipeController::OnSwipe(
        *popup, [&] { runs += "p"; }, [&] { runs += "l"; });
    Back();
    GameObject::Destroy(popup->GameObject());
    FrameLoop::RunFrame();
    // A leftover callback does not count as a handler.
    EXPECT_FALSE(SwipeController::HasHandler());
    Back();
    Back();
    // The press with the popup alive gives p, and the two after its end give l each, so a press
    // does not use the leftover up.
    EXPECT_EQ(runs, "pll");

    // The next installer takes the key, leftover and all.
    auto* screen = GameObject::Create("Screen")->AddComponent<Owner>();
    SwipeController::OnSwipe(*screen, [&] { runs += "s"; });
    Back();
    GameObject::Destroy(screen->GameObject());
    FrameLoop::RunFrame();
    Back();
    // The screen came without a leftover, so the last press adds nothing, and the popup's l does
    // not return.
    EXPECT_EQ(runs, "plls");
}

} // namespace
