/*
 * Ties the component classes of the reminders to text keys in ComponentRegistry. A key is a
 * literal of its own, so renaming a class leaves the key as it was, and a template that uses the
 * key goes on matching.
 */
#include "reminders/RemindersComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "reminders/FirebaseMessagingManager.h"
#include "reminders/ManagerFcm.h"
#include "reminders/ManagerRemindAnalytics.h"
#include "reminders/PopupRemindFirst.h"
#include "reminders/PopupRemindSubsequent.h"
#include "reminders/PopupTimerSimpleAnalytics.h"
#include "reminders/RemindPermission.h"
#include "reminders/TimeContent.h"

void RemindersComponents::Register()
{
    ComponentRegistry::Register<PopupRemindFirst>("PopupRemindFirst");
    ComponentRegistry::Register<PopupRemindSubsequent>("PopupRemindSubsequent");
    // No include above is named after this class; its declaration comes in through one of the
    // others, so dropping an include that looks unused can break this line.
    ComponentRegistry::Register<PopupTimerSimple>("PopupTimerSimple");
    ComponentRegistry::Register<PopupTimerSimpleAnalytics>("PopupTimerSimpleAnalytics");
    ComponentRegistry::Register<TimeContent>("TimeContent");
    ComponentRegistry::Register<ManagerFcm>("ManagerFcm");
    ComponentRegistry::Register<ManagerRemindAnalytics>("ManagerRemindAnalytics");
    ComponentRegistry::Register<RemindPermission>("RemindPermission");
    ComponentRegistry::Register<FirebaseMessagingManager>("FirebaseMessagingManager");
}
