#pragma once

#include "platform/device/NotificationPermission.h"

// One request for the notification permission: pending until the player answers,
// then the permission that came of it. Main thread only.
class PermissionRequest {
public:
    explicit PermissionRequest(NotificationPermission status = NotificationPermission::RequestPending) : _status(status)
    {}

    NotificationPermission Status() const { return _status; }
    bool IsPending() const { return _status == NotificationPermission::RequestPending; }
    void Settle(NotificationPermission status) { _status = status; }

private:
    NotificationPermission _status;
};
