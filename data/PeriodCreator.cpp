/*
 * Turns a moment and a period type into text once, at construction.
 */
#include "data/PeriodCreator.h"

#include "data/DateTimeExtensions.h"

PeriodCreator::PeriodCreator(const DateTime& tDateTime, PeriodType periodType)
{
    switch (periodType) {
    case PeriodType::Daily: _period = tDateTime.ToString("yyyy-MM-dd"); break;
    case PeriodType::Weekly:
        // Sunday 2024-05-05 gives 2024-05-06_2024-05-12: the end is 23:59:59 on the seventh day,
        // so its date stays inside the week.
        _period = DateTimeExtensions::GetStartDateOfTheWeek(tDateTime, DayOfWeek::Monday).ToString("yyyy-MM-dd") + "_" +
            DateTimeExtensions::GetEndDateOfTheWeek(tDateTime, DayOfWeek::Monday).ToString("yyyy-MM-dd");
        break;
    case PeriodType::AllTime: _period = "all"; break;
    }
}
