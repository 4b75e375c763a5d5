/*
 * Turns an hour or a minute into two-digit text, with the half of the day handed back separately.
 * GetTime chooses the form by timePeriodPoint, and the two shorter calls run it and drop the part
 * they do not return.
 */
#include "reminders/TimePeriod.h"

#include <cstdio>
#include <stdexcept>

namespace {

std::string TwoDigits(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

} // namespace

std::string TimePeriod::GetTime(std::string& meridiem) const
{
    meridiem = "";
    if (timePeriodPoint == TimePeriodPoint::Minute) {
        return ConvertToTime();
    }
    return ConvertTo12Hr(meridiem);
}

std::string TimePeriod::GetTime() const
{
    std::string meridiem;
    return GetTime(meridiem);
}

std::string TimePeriod::GetMeridiem() const
{
    std::string meridiem;
    // The text is dropped, but an hour outside 0 to 23 still throws here.
    GetTime(meridiem);
    return meridiem;
}

std::string TimePeriod::ConvertToTime() const { return TwoDigits(value); }

std::string TimePeriod::ConvertTo12Hr(std::string& meridiem) const
{
    if (value < 0 || value > 23) {
        throw std::invalid_argument("Hour is invalid.");
    }
    meridiem = value < 12 ? "AM" : "PM";
    // Hours 0 and 12 both leave no remainder and show as 12, while 13 shows as 01.
    const int twelve = value % 12 == 0 ? 12 : value % 12;
    return TwoDigits(twelve);
}
