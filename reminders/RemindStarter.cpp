/*
 * Switches reminders on and off as one step: the stored status, the scheduled notifications and
 * push messaging change together in Grant and Refuse. SetRemindNotification chooses between them,
 * asking for the permission first when it is not yet accepted. The remaining methods work on one
 * part alone and leave the stored status as it is.
 */
#include "reminders/RemindStarter.h"

#include "data/TableSetting.h"
#include "frame/IAnalyticsService.h"
#include "frame/ServiceManager.h"
#include "reminders/FirebaseMessagingManager.h"
#include "reminders/RemindPermission.h"

namespace {

void Start(RemindNotification& notification)
{
    const int hour = TableSetting::Read(TableSetting::REMIND_HOUR, "").ChangeTypeValue<int>();
    const int minute = TableSetting::Read(TableSetting::REMIND_MINUTE, "").ChangeTypeValue<int>();
    notification.StartReminder(hour, minute);
}

void Grant(RemindNotification& notification)
{
    // Enabled has to be stored first, because StartReminder returns without scheduling under any
    // other status.
    notification.SetRemindStatus(ReminderStatus::Enabled);
    Start(notification);
    FirebaseMessagingManager::Instance()->InitFirebaseMessage();
}

void Refuse(RemindNotification& notification)
{
    notification.SetRemindStatus(ReminderStatus::Disabled);
    notification.StopReminder();
    FirebaseMessagingManager::Instance()->UnInitFirebaseMessage();
}

} // namespace

RemindStarter::RemindStarter() : _remindNotification(std::make_shared<RemindNotification>()) {}

bool RemindStarter::IsRemindEnabled() const { return _remindNotification->IsRemindEnabled(); }

void RemindStarter::SetRemindNotification(bool status, std::function<void(bool)> onPermissionRequest)
{
    // Switching off needs no permission, and onPermissionRequest is not called.
    if (!status) {
        Refuse(*_remindNotification);
        return;
    }
    auto* permission = RemindPermission::Instance();
    if (permission->GetPermission() == NBackNotificationPermissionStatus::Accepted) {
        Grant(*_remindNotification);
        // Here the callback runs before this method returns; after a request it runs once the
        // answer is in.
        if (onPermissionRequest) {
            onPermissionRequest(true);
        }
        return;
    }
    // The callbacks hold this shared copy, so the answer can still be applied if the starter has
    // been destroyed meanwhile. A request that fails is treated as a refusal but does not call
    // onPermissionRequest.
    auto notification = _remindNotification;
    permission->RegisterPermission(
        [notification, onPermissionRequest](bool granted) {
            if (granted) {
                // Sent only when a request was granted, not when the permission was there already.
                if (auto analytics = ServiceManager::Resolve<IAnalyticsService>()) {
                    analytics->SendEvent("notif_accept");
                }
                Grant(*notification);
            } else {
                Refuse(*notification);
            }
            // Called after the status is stored, so the callback already sees the new state.
            if (onPermissionRequest) {
                onPermissionRequest(granted);
            }
        },
        [notification] { Refuse(*notification); });
}

// Stores no status, so it schedules nothing unless reminders are already enabled.
void RemindStarter::StartRemindNotification() { Start(*_remindNotification); }

// The stored status stays, so StartRemindNotification can schedule the reminders again later.
void RemindStarter::StopRemindNotification() { _remindNotification->StopReminder(); }

void RemindStarter::StartFirebaseMessaging() { FirebaseMessagingManager::Instance()->InitFirebaseMessage(); }

void RemindStarter::StopFirebaseMessaging() { FirebaseMessagingManager::Instance()->UnInitFirebaseMessage(); }
