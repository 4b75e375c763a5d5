/*
 * Converts instants between seconds with nanoseconds, 100-nanosecond ticks and ISO text. The
 * nanoseconds always count forward from the second, also before 1970, which is why the divisions
 * round down.
 */
#include "platform/cloud/Timestamp.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/core/WallClock.h"

namespace {

// Plain division rounds toward zero: -1 / 86400 is 0, but the second before the epoch belongs to
// day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

Timestamp::Timestamp(std::int64_t seconds, std::int32_t nanoseconds) : _seconds(seconds), _nanoseconds(nanoseconds)
{
    if (nanoseconds < 0 || nanoseconds >= 1000000000) {
        throw std::out_of_range("a timestamp's nanoseconds must lie within one second");
    }
}

Timestamp Timestamp::Now()
{
    // The embedded server shares the device's clock, so a set wall clock moves both.
    long long seconds = 0;
    long nanoseconds = 0;
    WallClock::Now(seconds, nanoseconds);
    return Timestamp(seconds, static_cast<std::int32_t>(nanoseconds));
}

Timestamp Timestamp::FromTicks(std::int64_t ticks)
{
    std::int64_t unixTicks = ticks - UNIX_EPOCH_TICKS;
    std::int64_t s = FloorDiv(unixTicks, 10000000);
    // One tick before the epoch gives s = -1 and 9999999 ticks left, hence 999999900 nanoseconds.
    return Timestamp(s, static_cast<std::int32_t>((unixTicks - s * 10000000) * 100));
}

std::int64_t Timestamp::ToUnixMicroseconds() const { return _seconds * 1000000 + _nanoseconds / 1000; }

std::int64_t Timestamp::ToTicks() const { return UNIX_EPOCH_TICKS + _seconds * 10000000 + _nanoseconds / 100; }

std::string Timestamp::ToIsoString() const
{
    // Civil date from days since the epoch (proleptic Gregorian calendar).
    std::int64_t days = FloorDiv(_seconds, 86400);
    std::int64_t secOfDay = _seconds - days * 86400;
    // Counts days from 0000-03-01, so the leap day ends the year. For 2024-03-05, days is 19787: z
    // 739255, era 5, doe 8770, yoe 24, doy 4, mp 0, hence d 5, m 3, y 2024.
    std::int64_t z = days + 719468;
    std::int64_t era = FloorDiv(z, 146097);
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the year that began the March before.
    if (m <= 2) {
        ++y;
    }
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%09dZ", static_cast<long long>(y),
        static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(secOfDay / 3600),
        static_cast<long long>(secOfDay / 60 % 60), static_cast<long long>(secOfDay % 60), _nanoseconds);
    return buffer;
}
