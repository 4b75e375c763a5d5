#pragma once

#include <vector>

#include "platform/device/NotificationChannel.h"
#include "platform/device/NotificationPermission.h"
#include "platform/device/ScheduledNotification.h"

// What the notifications kit keeps in its file between runs.
struct NotificationSchedule {
    NotificationPermission permission = NotificationPermission::NotRequested;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> notifications;
};
