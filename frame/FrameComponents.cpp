#include "frame/FrameComponents.h"

#include "frame/EntryPoint.h"
#include "frame/PopupAdError.h"
#include "frame/PopupBase.h"
#include "frame/PopupConfirm.h"
#include "frame/PopupConfirmEmpty.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "platform/scene/ComponentRegistry.h"

void FrameComponents::Register()
{
    ComponentRegistry::Register<EntryPoint>("EntryPoint");
    ComponentRegistry::Register<ServiceManager>("ServiceManager", ServiceManager::ReadFields);
    ComponentRegistry::Register<ScreenManager>("ScreenManager", ScreenManager::ReadFields);
    ComponentRegistry::Register<PopupManager>("PopupManager", PopupManager::ReadFields);
    ComponentRegistry::Register<PopupBase>("PopupBase", PopupBase::ReadFields);
    ComponentRegistry::Register<PopupAdError>("PopupAdError", PopupBase::ReadFields);
    ComponentRegistry::Register<PopupConfirm>("PopupConfirm", PopupConfirm::ReadFields);
    ComponentRegistry::Register<PopupConfirmEmpty>("PopupConfirmEmpty", PopupConfirm::ReadFields);
}
