#pragma once

#include <chrono>
#include <optional>
#include <string>

// The device's wall clock, which everything that asks for "now" reads. Normally the
// system's; a headless run can set it from configuration ("clock.start", a local time
// such as "2026-03-02 06:59:00"), and it then advances with the engine clock, so a
// test can stand just before a time of day and wait past it in virtual time.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Seconds since the Unix epoch, with the nanoseconds of that second.
    static void Now(long long& seconds, long& nanoseconds);
    // Now in universal time to the millisecond, "2026-12-27T17:40:00.123Z", as the
    // kits' logs stamp their lines.
    static std::string NowUtcText();

    // Stands the clock at this instant from the current engine time on; nullopt
    // returns to the system clock.
    static void Set(std::optional<TimePoint> now);
    static bool IsSet();
    // Reads "clock.start"; empty leaves the system clock. Throws std::runtime_error
    // naming the value when it is not a local date and time.
    static void Configure();
    // "YYYY-MM-DD HH:MM[:SS]" (or with a T) as a local time; nullopt when malformed.
    static std::optional<TimePoint> ParseLocal(const std::string& text);
};
