/*
 * Checks the wall clock that the program reads: the system's time when nothing is set, or else a
 * set instant that moves on with engine time. The start can come from the configuration file or
 * from an environment variable, both read as local time, and the same clock can be written out as
 * universal text. The fixture fixes the zone to Berlin, restarts the virtual clock and points the
 * packaged data at a folder of its own. The set instant belongs to the whole process, so it is
 * taken away after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "platform/core/AppConfig.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/core/WallClock.h"
#include "tests/support/LocalTime.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono;

class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        FrameLoop::Reset();
        FrameLoop::UseVirtualClock();
        std::filesystem::create_directories(dir.Path() / "config");
        Paths::SetPackagedDataPath(dir.Path());
        // Reloaded only after the path points at this test's folder, so that a start configured by
        // an earlier test does not carry over.
        AppConfig::Reload();
    }
    void TearDown() override
    {
        WallClock::Set(std::nullopt);
        ::unsetenv("BRIMVALE_CLOCK_START");
    }
    TempDir dir;
};

} // namespace

TEST_F(WallClockTest, UnsetItIsTheSystemClock)
{
    WallClock::Configure();
    EXPECT_FALSE(WallClock::IsSet());
    // The two readings of the system clock enclose the tested one, so the check needs no
    // tolerance.
    auto before = system_clock::now();
    auto now = WallClock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, system_clock::now());
}

TEST_F(WallClockTest, ASetClockAdvancesWithEngineTimeOnly)
{
    FrameLoop::RunFor(5); // the set instant counts from the engine time of the setting
    WallClock::Set(Local(2026, 3, 2, 6, 59));
    EXPECT_EQ(WallClock::Now(), Local(2026, 3, 2, 6, 59));
    FrameLoop::RunFor(90);
    // 06:59:00 plus 90 seconds is 07:00:30; flooring compares whole seconds only.
    EXPECT_EQ(floor<seconds>(WallClock::Now()), Local(2026, 3, 2, 7, 0, 30));
    long long s = 0;
    long ns = 0;
    WallClock::Now(s, ns);
    EXPECT_EQ(s, system_clock::to_time_t(Local(2026, 3, 2, 7, 0, 30)));
}

TEST_F(WallClockTest, ConfigurationSetsTheStartAsALocalTime)
{
    std::ofstream(dir.Path() / "config" / "app.json") << R"({"clock": {"start": "2026-03-02 06:59:00"}})";
    AppConfig::Reload();
    WallClock::Configure();
    EXPECT_EQ(WallClock::Now(), Local(2026, 3, 2, 6, 59));

    ::setenv("BRIMVALE_CLOCK_START", "2026-07-01T23:59", 1);
    // The file still names March, so a result in July shows that the environment variable wins
    // over it. This start also uses the "T" separator and leaves out the seconds.
    WallClock::Configure();
    EXPECT_EQ(WallClock::Now(), Local(2026, 7, 1, 23, 59));

    ::setenv("BRIMVALE_CLOCK_START", "tomorrow", 1);
    try {
        WallClock::Configure();
        FAIL() << "a malformed start was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("BRIMVALE_CLOCK_START"), std::string::npos) << e.what();
    }
}

TEST_F(WallClockTest, ParsesOnlyRealLocalTimes)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Dates must exist in the calendar: 29 February passes in 2024, a leap year, and fails in
    // 2026. The hour ends at 23, the seconds may be left out, and the time of day may not.
    const Case cases[] = {
        {"2026-03-02 06:59:00", true},
        {"2026-03-02T06:59", true},
        {"2024-02-29 12:00", true},
        {"2026-02-29 12:00", false},
        {"2026-04-31 12:00", false},
        {"2026-03-02 24:00", false},
        {"2026-03-02 06:60", false},
        {"2026-03-02", false},
        {"2026-03-02 06:59:00 extra", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WallClock::ParseLocal(c.text).has_value(), c.valid) << c.text;
    }
}

// The kits stamp their lines in universal time whatever the local zone (Berlin here).
TEST_F(WallClockTest, TheUniversalTextIsTheCalendarOfTheInstantToTheMillisecond)
{
    // Finer parts are cut off, not rounded: 59 s and 999999 µs stay at 59.999 and do not move into
    // the next day. Before 1970 the cut still goes downwards, so half a second before the epoch is
    // 23:59:59.500 of the day before.
    const struct {
        system_clock::time_point at;
        const char* text;
    } cases[] = {
        {sys_days{1970y / 1 / 1}, "1970-01-01T00:00:00.000Z"},
        {sys_days{2026y / 12 / 27} + 17h + 40min + 123ms, "2026-12-27T17:40:00.123Z"},
        {sys_days{2024y / 2 / 29} + 23h + 59min + 59s + 999999us, "2024-02-29T23:59:59.999Z"},
        {sys_days{2000y / 3 / 1} + 1h, "2000-03-01T01:00:00.000Z"},
        {sys_days{1970y / 1 / 1} - 500ms, "1969-12-31T23:59:59.500Z"},
    };
    for (const auto& c : cases) {
        WallClock::Set(c.at);
        EXPECT_EQ(WallClock::NowUtcText(), c.text);
    }
}
