#pragma once

#include "platform/core/Task.h"
#include "reminders/NBackNotificationPermissionStatus.h"

// The phone's notification permission and the channel that the reminders post in.
class NotificationBase {
public:
    static constexpr const char* ANDROID_CHANNEL_ID = "default";
    static constexpr const char* ANDROID_CHANNEL_CREATED = "default_created";
    static constexpr double PERMISSION_POLL_SECONDS = 0.1;

    virtual ~NotificationBase() = default;

    // Asks for the permission and reports whether it was granted; a grant registers
    // the channel.
    virtual Task<bool> RegisterPermission();
    virtual NBackNotificationPermissionStatus GetPermission();

protected:
    // Registers the channel when it does not exist yet, so nothing is ever sent to a
    // channel that is missing (a permission granted outside a request registers none).
    static void EnsureChannel();
    static void RegisterChannel();
};
