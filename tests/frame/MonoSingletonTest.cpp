/*
 * Checks which object a singleton accessor returns across scene loads. The fixture loads a scene
 * whose builder creates one object of each of two kinds, and Reload runs that builder again, so
 * the tests can compare what the accessor gave before with what it gives after. A singleton tied
 * to its scene is replaced along with it, a persistent one keeps its first instance, and a third
 * kind is created by the first call that asks for it.
 */
#include <gtest/gtest.h>

#include "frame/MonoSingletonBase.h"
#include "frame/MonoSingletonDestroyable.h"
#include "frame/RoutineHost.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace {

class ScenePiece : public MonoSingletonDestroyable<ScenePiece> {};

class Keeper : public MonoSingletonBase<Keeper> {};

class MonoSingletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        SceneManager::RegisterScene("MainScene", [](Scene&) {
            GameObject::Create("Pieces")->AddComponent<ScenePiece>();
            GameObject::Create("Keeper")->AddComponent<Keeper>();
        });
        SceneManager::LoadScene("MainScene");
        FrameLoop::RunFrame();
    }

    static void Reload()
    {
        SceneManager::LoadScene("MainScene");
        FrameLoop::RunFrame();
    }
};

TEST_F(MonoSingletonTest, ASceneSingletonIsTheCurrentScenesOne)
{
    auto* first = ScenePiece::Instance();
    EXPECT_EQ(ScenePiece::Instance(), first);
    EXPECT_EQ(first->GameObject()->Name(), "Pieces");
    Reload();
    auto* second = ScenePiece::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsDestroyed());
    // The object found in the current scene is the reference here. Comparing with the old pointer
    // would prove little, since a new object can be given the address of a freed one.
    EXPECT_EQ(second, SceneManager::Find("Pieces")->GetComponent<ScenePiece>());
    EXPECT_FALSE(second->GameObject()->IsPersistent());
}

TEST_F(MonoSingletonTest, APersistentSingletonStaysTheFirstOneAcrossReloads)
{
    auto* first = Keeper::Instance();
    EXPECT_TRUE(first->GameObject()->IsPersistent());
    Reload();
    Reload();
    EXPECT_EQ(Keeper::Instance(), first);
    // The scene's own newcomer lives idle beside it.
    EXPECT_EQ(GameObject::FindObjectsOfType<Keeper>().size(), 2u);

    // One destroyed counts as none: the next call finds the scene's.
    GameObject::Destroy(first->GameObject());
    // No frame has run since the Destroy call, so the accessor has to pass over an object that is
    // marked as destroyed.
    auto* next = Keeper::Instance();
    EXPECT_NE(next, first);
    EXPECT_FALSE(next->IsDestroyed());
    EXPECT_TRUE(next->GameObject()->IsPersistent());
}

TEST_F(MonoSingletonTest, TheRoutineHostIsMadeOnDemandAndSurvivesTheNextLoad)
{
    // The scene's builder makes no such object, so there is none until Instance is called.
    EXPECT_EQ(GameObject::FindObjectOfType<RoutineHost>(), nullptr);
    auto* host = RoutineHost::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GameObject()->Name(), "RoutineHost");
    Reload();
    EXPECT_EQ(RoutineHost::Instance(), host);
    EXPECT_FALSE(host->IsDestroyed());
}

} // namespace
