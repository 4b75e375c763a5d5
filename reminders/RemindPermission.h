#pragma once

#include <functional>

#include "frame/MonoSingletonBase.h"
#include "reminders/NotificationReminder.h"

// The one place that asks for the notification permission, for the whole run.
class RemindPermission : public MonoSingletonBase<RemindPermission> {
public:
    NBackNotificationPermissionStatus GetPermission();
    // Fire and forget: the answer comes through onFinishRequest. A request that fails
    // goes to the log and reports through onFailRequest instead.
    void RegisterPermission(std::function<void(bool)> onFinishRequest, std::function<void()> onFailRequest = {});

private:
    NotificationReminder _baseNotificationReminder;
};
