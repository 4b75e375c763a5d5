#pragma once

#include <utility>

// The stored reminder time, as the pickers open at it.
class ReminderTime {
public:
    // "remind_hour" and "remind_minute", brought into 0 to 23 and 0 to 59: the picker's
    // wheels and its 12-hour texts hold no other values.
    static std::pair<int, int> Read();
    static void Store(int hour, int minute);
};
