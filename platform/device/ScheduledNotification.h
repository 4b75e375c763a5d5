#pragma once

#include <cstdint>
#include <string>

#include "platform/device/LocalNotification.h"
#include "platform/device/NotificationState.h"

// A notification as the kit keeps it between runs.
struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
    NotificationState state = NotificationState::Scheduled;
    // The presenter's id of the one on screen, 0 when none is.
    std::uint32_t shownId = 0;
};
