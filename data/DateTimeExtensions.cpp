#include "data/DateTimeExtensions.h"

DateTime DateTimeExtensions::GetStartDateOfTheWeek(const DateTime& dateTime, DayOfWeek startOfWeek)
{
    // Calendar-day steps on the wall-clock date, so a daylight-saving change cannot
    // move the bounds off midnight.
    int shift = static_cast<int>(startOfWeek) - static_cast<int>(dateTime.DayOfWeek());
    return dateTime.AddDays(shift).Date();
}

DateTime DateTimeExtensions::GetEndDateOfTheWeek(const DateTime& dateTime, DayOfWeek startOfWeek)
{
    return GetStartDateOfTheWeek(dateTime, startOfWeek).AddDays(7).AddSeconds(-1);
}
