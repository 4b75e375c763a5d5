#include "reminders/PopupTimerSimpleAnalytics.h"

#include "online/Analytics.h"

void PopupTimerSimpleAnalytics::OnClickOk()
{
    Analytics::SendEvent("finish_setTime");
    PopupTimerSimple::OnClickOk();
}
