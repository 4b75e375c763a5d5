/*
 * Checks that TimePeriod turns an hour or minute into display text with its AM or PM mark, and
 * refuses hours outside 0 to 23.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "reminders/TimePeriod.h"

TEST(TimePeriod, HoursShowInTwelveHourFormAndMinutesInTwoDigits)
{
    struct Case {
        int value;
        TimePeriodPoint point;
        const char* text;
        const char* meridiem;
    };
    const Case cases[] = {
        {0, TimePeriodPoint::Hour, "12", "AM"},
        {1, TimePeriodPoint::Hour, "01", "AM"},
        {11, TimePeriodPoint::Hour, "11", "AM"},
        {12, TimePeriodPoint::Hour, "12", "PM"},
        {13, TimePeriodPoint::Hour, "01", "PM"},
        {23, TimePeriodPoint::Hour, "11", "PM"},
        {5, TimePeriodPoint::Minute, "05", ""},
        {42, TimePeriodPoint::Minute, "42", ""},
    };
    for (const auto& c : cases) {
        TimePeriod period(c.value, c.point);
        // Starting from a leftover value shows that GetTime always overwrites it, including with
        // an empty string for minutes.
        std::string meridiem = "stale";
        EXPECT_EQ(period.GetTime(meridiem), c.text) << c.value;
        EXPECT_EQ(meridiem, c.meridiem) << c.value;
        EXPECT_EQ(period.GetMeridiem(), c.meridiem) << c.value;
    }
}

TEST(TimePeriod, AnHourOutsideTheDayIsRefused)
{
    // The values -1 and 24 lie directly beyond the valid ends. A call that returns normally
    // reaches ADD_FAILURE, so a missing exception cannot pass unnoticed.
    for (int hour : {-1, 24, 99}) {
        std::string meridiem;
        try {
            TimePeriod(hour, TimePeriodPoint::Hour).GetTime(meridiem);
            ADD_FAILURE() << hour << " was shown";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Hour is invalid.");
        }
    }
}
