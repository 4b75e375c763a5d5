/*
 * Sends finish_setTime, then lets the base picker pass on the time and close.
 */
#include "reminders/PopupTimerSimpleAnalytics.h"

#include "frame/IAnalyticsService.h"
#include "frame/ServiceManager.h"

void PopupTimerSimpleAnalytics::OnClickOk()
{
    if (auto analytics = ServiceManager::Resolve<IAnalyticsService>()) {
        analytics->SendEvent("finish_setTime");
    }
    PopupTimerSimple::OnClickOk();
}
