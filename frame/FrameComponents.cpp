/*
 * Ties the frame's component classes to the names that templates know them by. Register runs
 * straight through, one call for each class, and keeps no state here. A new component needs both
 * its header above and a line below, since the template call is made with the class itself.
 */
#include "frame/FrameComponents.h"

#include "frame/EntryPoint.h"
#include "frame/FilterBtn.h"
#include "frame/FilterBtnGroup.h"
#include "frame/LoadingRingAnimator.h"
#include "frame/MainLoading.h"
#include "frame/MainThreadRunner.h"
#include "frame/PopupAdError.h"
#include "frame/PopupBase.h"
#include "frame/PopupConfirm.h"
#include "frame/PopupConfirmEmpty.h"
#include "frame/PopupManager.h"
#include "frame/RoutineHost.h"
#include "frame/SafeAreaSetter.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "frame/SoundManager.h"
#include "frame/SwipeController.h"
#include "frame/ToggleButton.h"
#include "frame/TweenButton.h"
#include "platform/scene/ComponentRegistry.h"

void FrameComponents::Register()
{
    // The string stands apart from the class name: renaming a class in code leaves the string as
    // it is, and changing the string means changing the templates that use it.
    ComponentRegistry::Register<EntryPoint>("EntryPoint");
    ComponentRegistry::Register<ServiceManager>("ServiceManager");
    ComponentRegistry::Register<ScreenManager>("ScreenManager");
    ComponentRegistry::Register<PopupManager>("PopupManager");
    ComponentRegistry::Register<PopupBase>("PopupBase");
    ComponentRegistry::Register<PopupAdError>("PopupAdError");
    ComponentRegistry::Register<PopupConfirm>("PopupConfirm");
    ComponentRegistry::Register<PopupConfirmEmpty>("PopupConfirmEmpty");
    ComponentRegistry::Register<MainThreadRunner>("MainThreadRunner");
    ComponentRegistry::Register<SwipeController>("SwipeController");
    ComponentRegistry::Register<SafeAreaSetter>("SafeAreaSetter");
    ComponentRegistry::Register<RoutineHost>("RoutineHost");
    ComponentRegistry::Register<SoundManager>("SoundManager");
    ComponentRegistry::Register<FilterBtn>("FilterBtn");
    // Its fields are handles to FilterBtn components, so a segmented control built from a template
    // needs both entries.
    ComponentRegistry::Register<FilterBtnGroup>("FilterBtnGroup");
    ComponentRegistry::Register<ToggleButton>("ToggleButton");
    ComponentRegistry::Register<LoadingRingAnimator>("LoadingRingAnimator");
    // Its animator field refers to a LoadingRingAnimator, registered just above.
    ComponentRegistry::Register<MainLoading>("MainLoading");
    ComponentRegistry::Register<TweenButton>("TweenButton");
}
