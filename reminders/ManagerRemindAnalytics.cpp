/*
 * Asks the notifications kit once what opened the app, reports a notification to analytics, then
 * removes itself.
 */
#include "reminders/ManagerRemindAnalytics.h"

#include <exception>
#include <string>

#include "frame/IAnalyticsService.h"
#include "frame/ServiceManager.h"
#include "platform/core/Log.h"
#include "platform/device/NotificationsKit.h"
#include "platform/scene/GameObject.h"

void ManagerRemindAnalytics::Start()
{
    bool fromNotification = false;
    // A failed lookup is logged and counts as no notification, so the clean-up at the end still
    // runs.
    try {
        fromNotification = NotificationsKit::GetLastIntent().has_value();
    } catch (const std::exception& e) {
        Log::Write(std::string("The notification that opened the app is unknown: ") + e.what());
    }
    if (fromNotification) {
        if (auto analytics = ServiceManager::Resolve<IAnalyticsService>()) {
            analytics->SendEvent("remind_click");
        }
    }
    GameObject::Destroy(this);
}
