#pragma once

// Where one notification id stands.
enum class NotificationState {
    Unknown,
    Scheduled,
    Delivered,
};
