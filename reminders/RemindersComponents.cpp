#include "reminders/RemindersComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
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
    ComponentRegistry::Register<PopupRemindFirst>("PopupRemindFirst", PopupBase::ReadFields);
    ComponentRegistry::Register<PopupRemindSubsequent>("PopupRemindSubsequent", PopupBase::ReadFields);
    ComponentRegistry::Register<PopupTimerSimple>("PopupTimerSimple", PopupTimerSimple::ReadFields);
    ComponentRegistry::Register<PopupTimerSimpleAnalytics>("PopupTimerSimpleAnalytics",
        [](PopupTimerSimpleAnalytics& p, FieldReader& f) { PopupTimerSimple::ReadFields(p, f); });
    ComponentRegistry::Register<TimeContent>("TimeContent", [](TimeContent& t, FieldReader& f) {
        f.Ref("timeText", t.timeText);
        t.timePeriod.value = f.Int("value", 0);
        t.timePeriod.timePeriodPoint = f.Enum("timePeriodPoint", TimePeriodPoint::Hour);
    });
    ComponentRegistry::Register<ManagerFcm>("ManagerFcm");
    ComponentRegistry::Register<ManagerRemindAnalytics>("ManagerRemindAnalytics");
    ComponentRegistry::Register<RemindPermission>("RemindPermission");
    ComponentRegistry::Register<FirebaseMessagingManager>("FirebaseMessagingManager");
}
