#pragma once

// The notification permission as the game sees it.
enum class NBackNotificationPermissionStatus {
    NotDetermined = 0,
    Rejected = 1,
    Accepted = 2,
};
