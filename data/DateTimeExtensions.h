#pragma once

#include "data/DateTime.h"
#include "data/DayOfWeek.h"

// The one rule for which week a moment belongs to.
class DateTimeExtensions {
public:
    // The date moved by (startOfWeek - its weekday) days, at midnight. With Monday a
    // Sunday moves forward, so it belongs to the week that starts the next day.
    static DateTime GetStartDateOfTheWeek(const DateTime& dateTime, DayOfWeek startOfWeek);
    // The start of the week plus 7 days less 1 second.
    static DateTime GetEndDateOfTheWeek(const DateTime& dateTime, DayOfWeek startOfWeek);
};
