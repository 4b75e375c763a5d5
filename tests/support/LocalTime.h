#pragma once

#include <chrono>
#include <ctime>

#include "platform/core/WallClock.h"

// A wall-clock instant from its local date and time, daylight saving as the zone has it.
inline WallClock::TimePoint Local(int year, int month, int day, int hour, int minute, int second = 0)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}
