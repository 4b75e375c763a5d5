/*
 * Forwards the event name unchanged to the static Analytics sender.
 */
#include "online/AnalyticsService.h"

#include "online/Analytics.h"

void AnalyticsService::SendEvent(const std::string& eventName) { Analytics::SendEvent(eventName); }
