/*
 * Gives the current time either from the system clock or from a set instant plus the engine time
 * passed since. The set instant and its engine time form one state behind a mutex, which the first
 * Now, Set and IsSet take. Configure passes the setting through ParseLocal into Set. The split Now
 * and NowUtcText both get their time through the first Now, so they follow the same clock.
 */
#include "platform/core/WallClock.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "platform/core/AppConfig.h"
#include "platform/core/EngineTime.h"

namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<WallClock::TimePoint> start;
    // Engine seconds at which `start` was set; it has a meaning only while `start` holds a value.
    double engineAtStart = 0;
};

ClockState& State()
{
    static ClockState* state = new ClockState(); // read by workers during shutdown
    return *state;
}

} // namespace

WallClock::TimePoint WallClock::Now()
{
    auto& s = State();
    // The lock is held across EngineTime::Time(), which must therefore not call back into this
    // clock: the mutex is not recursive.
    std::lock_guard lock(s.mutex);
    if (!s.start) {
        return std::chrono::system_clock::now();
    }
    double elapsed = EngineTime::Time() - s.engineAtStart;
    if (elapsed < 0) {
        // The engine clock was reset: count from the set instant again.
        s.engineAtStart = EngineTime::Time();
        elapsed = 0;
    }
    return *s.start +
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed));
}

void WallClock::Now(long long& seconds, long& nanoseconds)
{
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Now().time_since_epoch()).count();
    long long s = ns / 1000000000;
    long long rest = ns % 1000000000;
    // Division truncates toward zero, so times before 1970 are moved down: -1.5 s gives -1 and
    // -500000000, then -2 and 500000000.
    if (rest < 0) {
        rest += 1000000000;
        --s;
    }
    seconds = s;
    nanoseconds = static_cast<long>(rest);
}

std::string WallClock::NowUtcText()
{
    long long whole = 0;
    long nanoseconds = 0;
    Now(whole, nanoseconds);
    // The calendar from the day count: gmtime_r would load the time zone at the first
    // line, which universal time does not need.
    namespace chrono = std::chrono;
    const chrono::sys_seconds at{chrono::seconds{whole}};
    const auto day = chrono::floor<chrono::days>(at);
    const chrono::year_month_day date{day};
    const chrono::hh_mm_ss time{at - day};
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03ldZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()), nanoseconds / 1000000);
    return buffer;
}

void WallClock::Set(std::optional<TimePoint> now)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.start = now;
    s.engineAtStart = EngineTime::Time();
}

bool WallClock::IsSet()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.start.has_value();
}

void WallClock::Configure()
{
    const std::string text = AppConfig::GetString("clock.start");
    if (text.empty()) {
        Set(std::nullopt);
        return;
    }
    auto start = ParseLocal(text);
    // Throwing before Set leaves the clock as it was.
    if (!start) {
        throw std::runtime_error("the configuration value clock.start (" + AppConfig::EnvironmentName("clock.start") +
            ") should be a local date and time such as \"2026-03-02 06:59:00\", not \"" + text + "\"");
    }
    Set(start);
}

std::optional<WallClock::TimePoint> WallClock::ParseLocal(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char separator = 0;
    int used = 0;
    // %n stores how far reading got and does not count as a field: "2026-03-02 06:59" gives 6
    // fields and 16, and with ":00" added 7 fields and 19. A lone ":" at the end leaves 16 against
    // a size of 17 and is refused.
    int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n:%2d%n", &year, &month, &day, &separator, &hour,
        &minute, &used, &second, &used);
    if (fields < 6 || (separator != ' ' && separator != 'T') || used != static_cast<int>(text.size())) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies at that local time.
    tm.tm_isdst = -1;
    // mktime rewrites `tm` in place, so the requested date is kept for the comparison below.
    std::tm asked = tm;
    std::time_t t = std::mktime(&tm);
    // mktime rolls 31 February into March; such a day does not exist.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon) {
        return std::nullopt;
    }
    // The clock counts nanoseconds: it holds some 292 years either side of 1970.
    constexpr auto HELD = std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count();
    // Tested before from_time_t, whose conversion to nanoseconds would overflow beyond this range.
    if (t > HELD || t < -HELD) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(t);
}
