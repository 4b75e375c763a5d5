/*
 * Converts between ticks, which are 100-nanosecond steps counted from the start of year 1, and
 * calendar fields, Unix times and text. Ticks are split by floor division into a day number and a
 * time within the day; the day number gives the date through integer calendar arithmetic, and the
 * getters and formatting build on both. The ticks carry no time zone, so the caller has to know
 * whether a value is local or UTC. A fixed time for tests, shared by all threads under a mutex,
 * takes the place of the wall clock when set.
 */
#include "data/DateTime.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "platform/core/WallClock.h"

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date, in integers only.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so a leap day falls at the very end: February 2024 belongs to
    // year 2023 here.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted to round down: year -1 gives
    // (-1 - 399) / 400 = -1, and its place in the era is 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before each month: 0 for March,
    // 31 for April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 1 March of year 0 and 1
    // January 1970.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil, through the same March-based years and 400-year eras.
constexpr Civil CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters only on an era's final
    // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr std::int64_t EPOCH_DAYS = -DaysFromCivil(1, 1, 1); // days from year 1 to 1970
static_assert(EPOCH_DAYS == 719162);

// Rounds towards negative infinity where `/` rounds towards zero, so a tick of -1 falls in day -1
// and not in day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t DayNumber(std::int64_t ticks) { return FloorDiv(ticks, DateTime::TicksPerDay); }

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(DayNumber(ticks) - EPOCH_DAYS); }

// Lies between 0 and one day less a tick, for negative ticks too, because the day number is
// rounded down.
std::int64_t TimeOfDay(std::int64_t ticks) { return ticks - DayNumber(ticks) * DateTime::TicksPerDay; }

DateTime FromTm(const std::tm& tm, long nanoseconds)
{
    const std::int64_t days =
        DaysFromCivil(tm.tm_year + 1900LL, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday)) +
        EPOCH_DAYS;
    const std::int64_t seconds = tm.tm_hour * 3600LL + tm.tm_min * 60LL + tm.tm_sec;
    return DateTime(days * DateTime::TicksPerDay + seconds * DateTime::TicksPerSecond + nanoseconds / 100);
}

std::tm ToTm(std::int64_t ticks)
{
    const Civil c = CivilOf(ticks);
    const std::int64_t seconds = TimeOfDay(ticks) / DateTime::TicksPerSecond;
    std::tm tm{};
    tm.tm_year = static_cast<int>(c.year - 1900);
    tm.tm_mon = static_cast<int>(c.month) - 1;
    tm.tm_mday = static_cast<int>(c.day);
    tm.tm_hour = static_cast<int>(seconds / 3600);
    tm.tm_min = static_cast<int>(seconds / 60 % 60);
    tm.tm_sec = static_cast<int>(seconds % 60);
    // Leaves it to mktime to find out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    return tm;
}

std::mutex g_nowMutex;
std::optional<DateTime> g_fixedNow;

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The day has no upper limit here because that depends on the month. The round trip below
    // decides: 30 February 2023 comes back as 2 March, and 2 is not 30.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        throw std::out_of_range("no such date or time");
    }
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + EPOCH_DAYS;
    // A day past the month's end would roll into the next month.
    if (CivilFromDays(days - EPOCH_DAYS).day != static_cast<unsigned>(day)) {
        throw std::out_of_range("no such date");
    }
    _ticks = days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond;
}

DateTime DateTime::Now()
{
    {
        // The lock covers only the look at the fixed time and is released before the wall clock is
        // read.
        std::lock_guard lock(g_nowMutex);
        if (g_fixedNow) {
            return *g_fixedNow;
        }
    }
    long long seconds = 0;
    long nanoseconds = 0;
    WallClock::Now(seconds, nanoseconds);
    return FromUnixTimeLocal(static_cast<std::time_t>(seconds), nanoseconds);
}

DateTime DateTime::UtcNow()
{
    {
        std::lock_guard lock(g_nowMutex);
        if (g_fixedNow) {
            // The fixed time is local, so it goes through Unix time to become UTC. That step keeps
            // whole seconds only, so the fraction is passed separately: 2,500,000 ticks become
            // 250,000,000 nanoseconds.
            return FromUnixTimeUtc(g_fixedNow->ToUnixTimeLocal(), g_fixedNow->Ticks() % TicksPerSecond * 100);
        }
    }
    long long seconds = 0;
    long nanoseconds = 0;
    WallClock::Now(seconds, nanoseconds);
    return FromUnixTimeUtc(static_cast<std::time_t>(seconds), nanoseconds);
}

void DateTime::SetNowForTests(std::optional<DateTime> localNow)
{
    std::lock_guard lock(g_nowMutex);
    g_fixedNow = localNow;
}

DateTime DateTime::FromUnixTimeLocal(std::time_t seconds, long nanoseconds)
{
    std::tm tm{};
    if (!localtime_r(&seconds, &tm)) {
        throw std::out_of_range("time out of range");
    }
    return FromTm(tm, nanoseconds);
}

DateTime DateTime::FromUnixTimeUtc(std::time_t seconds, long nanoseconds)
{
    std::tm tm{};
    if (!gmtime_r(&seconds, &tm)) {
        throw std::out_of_range("time out of range");
    }
    return FromTm(tm, nanoseconds);
}

// Reads the ticks as local time in the process's time zone and drops the part below a second.
std::time_t DateTime::ToUnixTimeLocal() const
{
    std::tm tm = ToTm(_ticks);
    return std::mktime(&tm);
}

std::time_t DateTime::ToUnixTimeUtc() const
{
    // Rounded down, so half a second before 1970 gives -1, not 0.
    return static_cast<std::time_t>(FloorDiv(_ticks, TicksPerSecond) - EPOCH_DAYS * 86400);
}

DateTime DateTime::Date() const { return DateTime(DayNumber(_ticks) * TicksPerDay); }

int DateTime::Year() const { return static_cast<int>(CivilOf(_ticks).year); }
int DateTime::Month() const { return static_cast<int>(CivilOf(_ticks).month); }
int DateTime::Day() const { return static_cast<int>(CivilOf(_ticks).day); }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay(_ticks) / TicksPerHour); }
// Whole minutes since midnight, less the full hours: 13:45 is 825, and 825 % 60 = 45.
int DateTime::Minute() const { return static_cast<int>(TimeOfDay(_ticks) / TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay(_ticks) / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(TimeOfDay(_ticks) / 10'000 % 1000); }

::DayOfWeek DateTime::DayOfWeek() const
{
    // 1 January of the year 1 was a Monday.
    std::int64_t d = (DayNumber(_ticks) + 1) % 7;
    // Day 0 is a Monday and the added one makes it 1, so Sunday is 0, which the enum's numbering
    // has to match. Before year 1 the remainder can be negative, and adding 7 brings it back into
    // 0 to 6.
    return static_cast<::DayOfWeek>(d < 0 ? d + 7 : d);
}

// Replaces the seven patterns tested below, with case telling MM (month) from mm (minute), and
// copies other characters as they are, a single M included.
std::string DateTime::ToString(std::string_view format) const
{
    const Civil c = CivilOf(_ticks);
    std::string out;
    char buf[16];
    auto put = [&](long long value, int width) {
        // The width is a minimum filled with zeros: year 33 at width 4 gives 0033, and a longer
        // number isn't cut to the width.
        std::snprintf(buf, sizeof buf, "%0*lld", width, value);
        out += buf;
    };
    // Each branch moves `i` past what it consumed, so a new pattern must do the same or the loop
    // won't end.
    for (std::size_t i = 0; i < format.size();) {
        auto rest = format.substr(i);
        if (rest.starts_with("yyyy")) {
            put(c.year, 4);
            i += 4;
        } else if (rest.starts_with("fff")) {
            put(Millisecond(), 3);
            i += 3;
        } else if (rest.starts_with("MM")) {
            put(c.month, 2);
            i += 2;
        } else if (rest.starts_with("dd")) {
            put(c.day, 2);
            i += 2;
        } else if (rest.starts_with("HH")) {
            put(Hour(), 2);
            i += 2;
        } else if (rest.starts_with("mm")) {
            put(Minute(), 2);
            i += 2;
        } else if (rest.starts_with("ss")) {
            put(Second(), 2);
            i += 2;
        } else {
            out += format[i];
            ++i;
        }
    }
    return out;
}
