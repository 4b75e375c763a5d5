#pragma once

#include <compare>
#include <cstdint>
#include <string>

// An instant in universal time as the document database keeps it: whole seconds since
// 1970-01-01T00:00:00Z and the nanoseconds within that second.
class Timestamp {
public:
    // 100-nanosecond units from 0001-01-01T00:00:00 to the Unix epoch.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621355968000000000LL;

    constexpr Timestamp() = default;
    // Throws std::out_of_range when the nanoseconds are not within one second.
    Timestamp(std::int64_t seconds, std::int32_t nanoseconds);

    static Timestamp Now();
    // Ticks: 100-nanosecond units since 0001-01-01T00:00:00 UTC.
    static Timestamp FromTicks(std::int64_t ticks);

    std::int64_t Seconds() const { return _seconds; }
    std::int32_t Nanoseconds() const { return _nanoseconds; }
    std::int64_t ToUnixMicroseconds() const;
    std::int64_t ToTicks() const;
    // "2024-03-05T10:00:00.000000000Z".
    std::string ToIsoString() const;

    auto operator<=>(const Timestamp&) const = default;

private:
    std::int64_t _seconds = 0;
    std::int32_t _nanoseconds = 0;
};
