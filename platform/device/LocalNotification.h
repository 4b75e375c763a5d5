#pragma once

#include <chrono>
#include <optional>
#include <string>

// One notification as the program asks for it.
struct LocalNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    // Every 24 hours means the same wall time on the next day, across clock changes.
    std::optional<std::chrono::seconds> repeatInterval;
    bool bigTextStyle = false;
    std::string largeIcon;
    bool showTimestamp = false;
};
