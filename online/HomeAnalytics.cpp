/*
 * Runs the two session reports of Analytics, which do the counting themselves.
 */
#include "online/HomeAnalytics.h"

#include "online/Analytics.h"

void HomeAnalytics::Start()
{
    Analytics::SendCompleteDaily();
    Analytics::SendCompleteTotal();
}
