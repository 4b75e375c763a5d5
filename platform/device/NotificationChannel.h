#pragma once

#include <string>

// A category that notifications are posted in; it must exist before one is sent.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    // 3 is the default on the usual 0 to 4 scale.
    int importance = 3;
};
