/*
 * Maps the kit's permission states to the game's three, asks the player for permission and
 * registers the reminder channel. RegisterPermission is a coroutine: it polls every 0.1 seconds
 * while the request is pending and registers the channel only after a grant.
 */
#include "reminders/NotificationBase.h"

#include "platform/core/Async.h"
#include "platform/device/NotificationsKit.h"
#include "platform/prefs/DevicePrefs.h"

namespace {

NotificationChannel DefaultChannel()
{
    return {NotificationBase::ANDROID_CHANNEL_ID, "Default Channel", "Default Notifications", 3};
}

} // namespace

NBackNotificationPermissionStatus NotificationBase::GetPermission()
{
    switch (NotificationsKit::GetPermission()) {
    case NotificationPermission::Allowed: return NBackNotificationPermissionStatus::Accepted;
    // Denied and Blocked both count as Rejected, while a request still waiting for its answer
    // counts as NotDetermined.
    case NotificationPermission::Denied:
    case NotificationPermission::Blocked: return NBackNotificationPermissionStatus::Rejected;
    case NotificationPermission::NotRequested:
    case NotificationPermission::RequestPending: break;
    }
    return NBackNotificationPermissionStatus::NotDetermined;
}

Task<bool> NotificationBase::RegisterPermission()
{
    auto request = NotificationsKit::RequestPermission();
    while (request->IsPending()) {
        co_await Async::Delay(PERMISSION_POLL_SECONDS);
    }
    if (request->Status() != NotificationPermission::Allowed) {
        co_return false;
    }
    RegisterChannel();
    co_return true;
}

void NotificationBase::RegisterChannel()
{
    // The flag only records that a registration was made; EnsureChannel asks the kit itself
    // whether the channel exists.
    DevicePrefs::SetInt(ANDROID_CHANNEL_CREATED, 1);
    NotificationsKit::RegisterChannel(DefaultChannel());
}

void NotificationBase::EnsureChannel()
{
    if (!NotificationsKit::HasChannel(ANDROID_CHANNEL_ID)) {
        RegisterChannel();
    }
}
