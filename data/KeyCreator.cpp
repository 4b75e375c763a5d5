/*
 * Builds a key by putting the caller's prefix directly before the period text from PeriodCreator,
 * with no separator: "x" and a daily 2024-05-01 give "x2024-05-01".
 */
#include "data/KeyCreator.h"

#include "data/PeriodCreator.h"

std::string KeyCreator::KeyDate(std::string_view type, std::string_view object, const DateTime& dateTime)
{
    PeriodType period;
    if (type == "Daily" || type == "daily") {
        period = PeriodType::Daily;
    } else if (type == "Weekly" || type == "weekly") {
        period = PeriodType::Weekly;
    } else if (type == "AllTime" || type == "All" || type == "all") {
        period = PeriodType::AllTime;
    } else {
        // The prefix is dropped here too, so all unknown types share one key.
        return "---";
    }
    return std::string(object) + PeriodCreator(dateTime, period).ToString();
}
