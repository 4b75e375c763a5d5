#pragma once

// What the desktop answers when asked whether the program may post notifications.
enum class NotificationPermission {
    NotRequested,
    RequestPending,
    Allowed,
    Denied,
    // Switched off for the program by configuration; no request is shown.
    Blocked,
};
