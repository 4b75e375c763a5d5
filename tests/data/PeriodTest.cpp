/*
 * Checks the bounds of a week and the texts built from them: a period as a date or a range of
 * dates, a storage key as a prefix plus that period, and enum names turned into lower-case key
 * names. The week tests tie the date functions and PeriodCreator to the same cases, so both must
 * agree on where a Sunday belongs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "data/DateTimeExtensions.h"
#include "data/KeyCreator.h"
#include "data/KeyNameExtension.h"
#include "data/PeriodCreator.h"

TEST(WeekBounds, AWeekRunsFromMondayAndASundayBelongsToTheNextWeek)
{
    // Sunday 2023-12-31 already belongs to the week of 1 January, and the last case runs over 29
    // February into March.
    struct Case {
        DateTime moment;
        DateTime start;
        const char* period;
    } cases[] = {
        {DateTime(2024, 1, 8, 10, 0, 0), DateTime(2024, 1, 8), "2024-01-08_2024-01-14"}, // Monday
        {DateTime(2024, 1, 10, 0, 0, 0), DateTime(2024, 1, 8), "2024-01-08_2024-01-14"}, // Wednesday
        {DateTime(2024, 1, 13, 18, 0, 0), DateTime(2024, 1, 8), "2024-01-08_2024-01-14"}, // Saturday
        {DateTime(2024, 1, 14, 9, 0, 0), DateTime(2024, 1, 15), "2024-01-15_2024-01-21"}, // Sunday
        {DateTime(2023, 12, 31, 23, 59, 59), DateTime(2024, 1, 1), "2024-01-01_2024-01-07"},
        {DateTime(2024, 2, 29, 12, 0, 0), DateTime(2024, 2, 26), "2024-02-26_2024-03-03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeExtensions::GetStartDateOfTheWeek(c.moment, DayOfWeek::Monday), c.start) << c.period;
        // A week ends at the last second of its seventh day: for a start on 2024-01-08 that is
        // 2024-01-14 23:59:59.
        const DateTime sunday = c.start.AddDays(6);
        EXPECT_EQ(DateTimeExtensions::GetEndDateOfTheWeek(c.moment, DayOfWeek::Monday),
            DateTime(sunday.Year(), sunday.Month(), sunday.Day(), 23, 59, 59))
            << c.period;
        EXPECT_EQ(PeriodCreator(c.moment, PeriodType::Weekly).ToString(), c.period);
    }
}

TEST(WeekBounds, DaylightSavingInsideTheWeekKeepsMidnightAndTheLastSecond)
{
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // Summer time starts on Sunday 2024-03-31.
    DateTime thursday(2024, 3, 28, 12, 0, 0);
    EXPECT_EQ(DateTimeExtensions::GetStartDateOfTheWeek(thursday, DayOfWeek::Monday), DateTime(2024, 3, 25));
    // This week lasts only 167 hours. Adding 7 * 24 hours of elapsed time less a second to
    // Monday's midnight would end at 00:59:59 on 1 April.
    EXPECT_EQ(DateTimeExtensions::GetEndDateOfTheWeek(thursday, DayOfWeek::Monday), DateTime(2024, 3, 31, 23, 59, 59));
}

TEST(PeriodCreator, DailyAndAllTimeTexts)
{
    EXPECT_EQ(PeriodCreator(DateTime(2024, 1, 10, 15, 0, 0), PeriodType::Daily).ToString(), "2024-01-10");
    EXPECT_EQ(std::string(PeriodCreator(DateTime(2024, 1, 10), PeriodType::AllTime)), "all");
    // A value outside the enum gives an empty text.
    EXPECT_EQ(PeriodCreator(DateTime(2024, 1, 10), static_cast<PeriodType>(7)).ToString(), "");
}

TEST(KeyCreator, PrefixesThePeriodOfTheNamedType)
{
    // Names match only in the listed spellings. An unknown one, such as "DAILY", gives "---"
    // without the prefix.
    const DateTime day(2024, 1, 10, 8, 0, 0);
    struct Case {
        const char* type;
        const char* key;
    } cases[] = {{"Daily", "date__2024-01-10"}, {"daily", "date__2024-01-10"},
        {"Weekly", "date__2024-01-08_2024-01-14"}, {"weekly", "date__2024-01-08_2024-01-14"}, {"AllTime", "date__all"},
        {"All", "date__all"}, {"all", "date__all"}, {"Monthly", "---"}, {"monthly", "---"}, {"DAILY", "---"},
        {"", "---"}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCreator::KeyDate(c.type, "date__", day), c.key) << c.type;
    }
}

TEST(KeyNameExtension, UnderscoreOnlyBetweenALowerCaseLetterAndACapital)
{
    EXPECT_EQ(KeyNameExtension::ToKeyName(KeyName::KeyIsSendLeaderboard), "key_is_send_leaderboard");
    EXPECT_EQ(KeyNameExtension::ToKeyName(KeyName::Complete1), "complete1");
    EXPECT_EQ(
        KeyNameExtension::ToKeyName(KeyName::RemindNotificationHomeSubsequent), "remind_notification_home_subsequent");
    EXPECT_EQ(KeyNameExtension::ToKeyName(KeyName::None), "none");
    EXPECT_EQ(KeyNameExtension::ToKeyName("ABCdefGH1Ij"), "abcdef_gh1ij");
}
