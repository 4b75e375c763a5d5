/*
 * Checks how calendar fields, ticks and Unix seconds convert into one another, and which clock the
 * current time is taken from. The first tests work on plain calendar values and need no set-up;
 * the later ones choose a time zone and then replace the clock. Zone and clock are state of the
 * whole process, so a test that depends on a zone sets it first, and a time that was set is lifted
 * again before its test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "data/DateTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/WallClock.h"

namespace {

// Changing TZ is not enough by itself: tzset makes the C library read it again. The zone then
// stays in force for the tests that follow.
void UseTimeZone(const char* zone)
{
    ::setenv("TZ", zone, 1);
    ::tzset();
}

struct CalendarCase {
    int year, month, day, hour, minute, second;
    std::int64_t ticks;
    DayOfWeek dayOfWeek;
};

} // namespace

TEST(DateTime, CalendarDatesMapToTicksAndBack)
{
    // A tick is 100 ns, so a second is 10,000,000 ticks. Tick 0 is the first midnight of year 1,
    // and the last row is the final whole second of year 9999.
    const CalendarCase cases[] = {
        {1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday},
        {1970, 1, 1, 0, 0, 0, 621355968000000000, DayOfWeek::Thursday},
        {2000, 2, 29, 12, 30, 15, 630874242150000000, DayOfWeek::Tuesday},
        {2024, 1, 8, 10, 0, 0, 638403048000000000, DayOfWeek::Monday},
        {9999, 12, 31, 23, 59, 59, 3155378975990000000, DayOfWeek::Friday},
    };
    for (const auto& c : cases) {
        DateTime t(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(t.Ticks(), c.ticks) << c.year;
        DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.year);
        EXPECT_EQ(back.Month(), c.month);
        EXPECT_EQ(back.Day(), c.day);
        EXPECT_EQ(back.Hour(), c.hour);
        EXPECT_EQ(back.Minute(), c.minute);
        EXPECT_EQ(back.Second(), c.second);
        EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek) << c.year;
    }
}

TEST(DateTime, EveryDayOfFourCenturiesRoundTrips)
{
    // 400 years hold every leap-year case of the Gregorian rules.
    DateTime day(1900, 1, 1);
    // 146097 days are 400 * 365 plus 97 leap days, which is also exactly 20871 weeks.
    for (int i = 0; i < 146097; ++i, day = day.AddDays(1)) {
        ASSERT_EQ(DateTime(day.Year(), day.Month(), day.Day()), day) << day.ToString();
        // Sunday counts as 0: i = 0 gives 1 for Monday, i = 6 gives 7 % 7 = 0.
        ASSERT_EQ(static_cast<int>(day.DayOfWeek()), (i + 1) % 7) << day.ToString(); // 1900-01-01 was a Monday
    }
}

TEST(DateTime, RejectsDatesThatDoNotExist)
{
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 4, 31), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    // Hour 24 is refused, not carried over into the next day.
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_NO_THROW(DateTime(2024, 2, 29));
}

TEST(DateTime, DateAndArithmeticStayOnTheWallClock)
{
    // Many European zones skip an hour on 2024-03-31, yet two days later the time of day must
    // still read 18:45:12.
    DateTime t(2024, 3, 30, 18, 45, 12);
    EXPECT_EQ(t.Date(), DateTime(2024, 3, 30));
    EXPECT_EQ(t.AddDays(2), DateTime(2024, 4, 1, 18, 45, 12));
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(-1), DateTime(2023, 12, 31, 23, 59, 59));
    // 10,000 ticks make a millisecond, so 1234567 ticks are 123.4567 ms, which reads as 123.
    EXPECT_EQ(t.AddTicks(1234567).Millisecond(), 123);
}

TEST(DateTime, FormatsItsTokens)
{
    // 42 ms has to come out padded as 042, just as year 7 below is padded to four digits.
    DateTime t = DateTime(2024, 1, 5, 7, 8, 9).AddTicks(42 * 10'000);
    EXPECT_EQ(t.ToString("yyyy-MM-dd"), "2024-01-05");
    EXPECT_EQ(t.ToString(), "2024-01-05 07:08:09");
    EXPECT_EQ(t.ToString("HH:mm:ss.fff"), "07:08:09.042");
    EXPECT_EQ(DateTime(7, 3, 4).ToString("yyyy-MM-dd"), "0007-03-04");
}

TEST(DateTime, LocalConversionsFollowTheTimeZoneAcrossDaylightSaving)
{
    UseTimeZone("Europe/Berlin");
    // 2024-03-31 01:00 UTC is 03:00 summer time; an hour earlier it was 01:00 winter time.
    EXPECT_EQ(DateTime::FromUnixTimeLocal(1711846800), DateTime(2024, 3, 31, 3, 0, 0));
    EXPECT_EQ(DateTime::FromUnixTimeLocal(1711846800 - 3600), DateTime(2024, 3, 31, 1, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 31, 3, 0, 0).ToUnixTimeLocal(), 1711846800);
    // Winter time in Berlin is one hour ahead, so noon there is 11:00 UTC.
    EXPECT_EQ(DateTime(2024, 1, 10, 12, 0, 0).ToUnixTimeLocal(), 1704884400);
    EXPECT_EQ(DateTime::FromUnixTimeUtc(1711846800), DateTime(2024, 3, 31, 1, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 31, 1, 0, 0).ToUnixTimeUtc(), 1711846800);
    // Sub-second parts survive as ticks.
    EXPECT_EQ(DateTime::FromUnixTimeUtc(0, 123456789).Ticks() - DateTime(1970, 1, 1).Ticks(), 1234567);
}

TEST(DateTime, NowIsLocalTimeAndUtcNowUniversal)
{
    UseTimeZone("Asia/Tokyo"); // no daylight saving: always 9 hours ahead
    // The same clock as the code reads: time() runs on a coarser clock that can be a
    // second ahead just after a second turns.
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::time_t before = ts.tv_sec;
    DateTime local = DateTime::Now();
    DateTime utc = DateTime::UtcNow();
    std::timespec_get(&ts, TIME_UTC);
    std::time_t after = ts.tv_sec;
    EXPECT_GE(local, DateTime::FromUnixTimeLocal(before));
    // Now() may carry a fraction of a second that tv_sec drops, so the upper bound lies one second
    // later.
    EXPECT_LE(local, DateTime::FromUnixTimeLocal(after + 1));
    // The two clocks are read moments apart; 0.01 hour allows 36 seconds between them.
    EXPECT_NEAR(static_cast<double>(local.Ticks() - utc.Ticks()) / DateTime::TicksPerHour, 9.0, 0.01);

    // The time set here counts as local, so UtcNow must give 15:00 - 9 h = 06:00.
    DateTime::SetNowForTests(DateTime(2024, 1, 10, 15, 0, 0));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 1, 10, 15, 0, 0));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 1, 10, 6, 0, 0));
    // With the set time lifted, Now() runs on from the reading taken earlier; a leftover 2024
    // value would lie before it.
    DateTime::SetNowForTests(std::nullopt);
    EXPECT_GE(DateTime::Now(), local);
}

TEST(DateTime, NowFollowsASetWallClockAsItAdvances)
{
    UseTimeZone("Asia/Tokyo");
    FrameLoop::UseVirtualClock();
    WallClock::Set(WallClock::TimePoint(std::chrono::seconds(DateTime(2026, 3, 2, 6, 59, 0).ToUnixTimeLocal())));
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 3, 2, 6, 59, 0));
    // 06:59:00 plus 61 seconds is 07:00:01 in Tokyo, which is 22:00:01 on the day before in UTC.
    FrameLoop::RunFor(61);
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 3, 2, 7, 0, 1));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 3, 1, 22, 0, 1));
    WallClock::Set(std::nullopt);
}
