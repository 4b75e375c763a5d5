#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "data/DayOfWeek.h"

// A plain wall-clock date and time without a time zone, counted in ticks:
// 100-nanosecond units since 1 January of the year 1, 00:00. This is how the
// database stores every date, so ticks compare as integers.
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}
    // Throws std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // The local wall-clock time, and the universal time, of this moment.
    static DateTime Now();
    static DateTime UtcNow();
    // Fixes what Now() and UtcNow() report (a local time), so that tests can pick
    // the day; nullopt returns to the system clock.
    static void SetNowForTests(std::optional<DateTime> localNow);

    // Calendar conversions through the C library's time-zone rules.
    static DateTime FromUnixTimeLocal(std::time_t seconds, long nanoseconds = 0);
    static DateTime FromUnixTimeUtc(std::time_t seconds, long nanoseconds = 0);
    // Reads this value as local time; a time inside a daylight-saving gap is moved
    // forward as the C library does.
    std::time_t ToUnixTimeLocal() const;
    std::time_t ToUnixTimeUtc() const;

    constexpr std::int64_t Ticks() const { return _ticks; }
    DateTime Date() const;
    DateTime AddTicks(std::int64_t ticks) const { return DateTime(_ticks + ticks); }
    DateTime AddDays(std::int64_t days) const { return AddTicks(days * TicksPerDay); }
    DateTime AddHours(std::int64_t hours) const { return AddTicks(hours * TicksPerHour); }
    DateTime AddMinutes(std::int64_t minutes) const { return AddTicks(minutes * TicksPerMinute); }
    DateTime AddSeconds(std::int64_t seconds) const { return AddTicks(seconds * TicksPerSecond); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    ::DayOfWeek DayOfWeek() const;

    // Formats with the tokens yyyy, MM, dd, HH, mm, ss and fff; anything else is
    // copied as it stands. The default is "yyyy-MM-dd HH:mm:ss".
    std::string ToString(std::string_view format = "yyyy-MM-dd HH:mm:ss") const;

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t _ticks = 0;
};
