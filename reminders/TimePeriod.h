#pragma once

#include <string>

#include "reminders/TimePeriodPoint.h"

// An hour or a minute as the reminder's time picker shows it.
struct TimePeriod {
    int value = 0;
    TimePeriodPoint timePeriodPoint = TimePeriodPoint::Hour;

    TimePeriod() = default;
    TimePeriod(int v, TimePeriodPoint point) : value(v), timePeriodPoint(point) {}

    // An hour in 12-hour form with "AM" or "PM" through meridiem; a minute in two digits
    // with an empty meridiem.
    std::string GetTime(std::string& meridiem) const;
    std::string GetTime() const;
    std::string GetMeridiem() const;
    std::string ConvertToTime() const;
    // Throws std::invalid_argument("Hour is invalid.") outside 0 to 23.
    std::string ConvertTo12Hr(std::string& meridiem) const;
};
