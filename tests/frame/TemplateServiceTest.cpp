/*
 * Checks how objects are made from named templates under a given parent. Instantiate makes a new
 * object, InstantiateOnce hands out the same one for as long as it lives, and a pool is filled in
 * advance and lends out its inactive members. Activating a pooled object is left to the caller,
 * and that is what takes it out of circulation.
 */
#include <gtest/gtest.h>

#include "frame/TemplateService.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiComponents.h"

namespace {

const std::string BACKDROP = "Common/Backdrop";

class TemplateServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        UiComponents::Register();
        parent = GameObject::Create("Layer");
    }

    TemplateService service;
    GameObject* parent = nullptr;
};

TEST_F(TemplateServiceTest, OnceGivesTheSameLiveObjectAndMakesANewOneWhenItWasDestroyed)
{
    GameObject* first = service.InstantiateOnce(BACKDROP, parent->Transform());
    EXPECT_EQ(service.InstantiateOnce(BACKDROP, parent->Transform()), first);
    EXPECT_NE(service.Instantiate(BACKDROP, parent->Transform()), first);
    EXPECT_EQ(first->Parent(), parent);

    // The handle turns false when the object goes, so it can still be asked after the frame, when
    // the raw pointer must not be used.
    Handle<GameObject> gone = first;
    GameObject::Destroy(first);
    // Still standing until the frame ends, but on its way out: not handed out again.
    GameObject* second = service.InstantiateOnce(BACKDROP, parent->Transform());
    FrameLoop::RunFrame();
    EXPECT_FALSE(gone);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_EQ(service.InstantiateOnce(BACKDROP, parent->Transform()), second);
}

TEST_F(TemplateServiceTest, APoolHandsOutItsInactiveInstancesOnly)
{
    // Without a pool the answer is null, and none is made on demand.
    EXPECT_EQ(service.GetPool(BACKDROP, parent->Transform()), nullptr);
    GameObject* other = GameObject::Create("Other");
    service.InstantiatePool(BACKDROP, 2, other->Transform());
    service.InstantiatePool(BACKDROP, 5, other->Transform()); // a pool exists: nothing more
    // Two and not seven, as the second call added nothing.
    EXPECT_EQ(other->ChildCount(), 2u);

    GameObject* a = service.GetPool(BACKDROP, parent->Transform());
    ASSERT_NE(a, nullptr);
    // The object arrives still inactive but already moved from the pool's parent to the one asked
    // for.
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), parent);
    a->SetActive(true);
    GameObject* b = service.GetPool(BACKDROP, parent->Transform());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    b->SetActive(true);
    // Both members are active now, and the pool gives null instead of growing.
    EXPECT_EQ(service.GetPool(BACKDROP, parent->Transform()), nullptr);
}

TEST_F(TemplateServiceTest, AMissingTemplateFailsNamingItsFile)
{
    try {
        service.Instantiate("Popup/Nowhere", parent->Transform());
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The name passed in has no Prefabs folder in front, while the message has to show the
        // path with it.
        EXPECT_NE(std::string(e.what()).find("Prefabs/Popup/Nowhere"), std::string::npos) << e.what();
    }
}

} // namespace
