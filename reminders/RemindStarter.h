#pragma once

#include <functional>
#include <memory>

#include "reminders/RemindNotification.h"

// The one entry through which the game switches the daily reminder on and off.
class RemindStarter {
public:
    RemindStarter();

    bool IsRemindEnabled() const;
    // On asks for the permission when it is not granted yet; "Enabled" is stored only
    // once it is, and "Disabled" after a refusal or a failed request, so the home
    // screen's prompt comes back. onPermissionRequest, when given, learns the answer.
    void SetRemindNotification(bool status, std::function<void(bool)> onPermissionRequest = {});
    void StartRemindNotification();
    void StopRemindNotification();
    void StartFirebaseMessaging();
    void StopFirebaseMessaging();

private:
    // Shared with the request's continuation, which may outlive this starter.
    std::shared_ptr<RemindNotification> _remindNotification;
};
