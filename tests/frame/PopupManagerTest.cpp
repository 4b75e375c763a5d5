#include <gtest/gtest.h>

#include "frame/FrameComponents.h"
#include "frame/PopupConfirm.h"
#include "frame/PopupManager.h"
#include "localisation/LocalizeComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiComponents.h"

namespace {

// A scene without a popup manager: the first use makes one, with a layer of its own.
TEST(PopupManager, OneMadeOnDemandBuildsItsOwnLayerAboveTheScreens)
{
    FrameLoop::UseVirtualClock();
    UiComponents::Register();
    AudioComponents::Register();
    FrameComponents::Register();
    LocalizeComponents::Register();
    GameObject::Create("ScreenCanvas")->AddComponent<Canvas>();

    auto* dialog = PopupManager::Show<PopupConfirm>("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    ASSERT_NE(dialog, nullptr);
    auto* layer = dialog->GameObject()->GetComponentInParent<Canvas>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->IsRootCanvas());
    EXPECT_GT(layer->SortingOrder(), 0);
    EXPECT_EQ(PopupManager::Instance()->Actives().size(), 1u);

    // The next one goes into the same layer.
    PopupManager::Show("ConfirmViewYesNo", PopupManager::CONFIRM_FOLDER);
    EXPECT_EQ(layer->GameObject()->ChildCount(), 2u);
    FrameLoop::RunFrames(10);
}

} // namespace
