/*
 * Pins the version rules with tables, then the splash screen's forced-update decision that rests
 * on them. The AppVersion tests fix which texts parse and how two versions rank. The VersionCheck
 * tests pass a note and a build text straight to MustUpdate, so they need no running app.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "home/AppVersion.h"
#include "home/ScreenSplashView.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(AppVersion, ParsesTwoToFourPlainDecimalsAndNothingElse)
{
    // Leading zeros are dropped, so "01.002.0" prints as 1.2.0. A part may reach 2147483647, the
    // largest signed 32-bit value; one more is refused rather than wrapped.
    const struct {
        const char* text;
        const char* parsed; // nullptr: no version
    } cases[] = {
        {"1.2", "1.2"},
        {"1.2.3", "1.2.3"},
        {"1.2.3.4", "1.2.3.4"},
        {"01.002.0", "1.2.0"},
        {"2147483647.0", "2147483647.0"},
        {"1", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"1.", nullptr},
        {".1", nullptr},
        {"1..2", nullptr},
        {"1.2.3.4.5", nullptr},
        {"-1.2", nullptr},
        {"+1.2", nullptr},
        {"1.-2", nullptr},
        {" 1.2", nullptr},
        {"1.2 ", nullptr},
        {"1.2a", nullptr},
        {"v1.2", nullptr},
        {"2147483648.0", nullptr},
        {"1.99999999999999999999", nullptr},
    };
    for (const auto& c : cases) {
        const auto version = AppVersion::Parse(c.text);
        if (c.parsed) {
            // This must be an ASSERT: it leaves the test before the next line dereferences an
            // empty optional.
            ASSERT_TRUE(version) << '"' << c.text << '"';
            EXPECT_EQ(version->ToString(), c.parsed) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(version) << '"' << c.text << "\" parsed as " << version->ToString();
        }
    }
}

TEST(AppVersion, ComparesPartByPartAndAnAbsentPartRanksLowest)
{
    // An absent part ranks below zero, so 1.2 against 1.2.0 gives -1. Parts compare as numbers:
    // 1.10 beats 1.9 because 10 is more than 9.
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"1.2.3", "1.2.4", -1},
        {"1.2.4", "1.2.3", 1},
        {"1.2.3", "1.2.3", 0},
        {"1.10", "1.9", 1},
        {"2.0", "1.99.99.99", 1},
        {"1.2", "1.2.0", -1},
        {"1.2.0", "1.2.0.0", -1},
        {"1.2.0.0", "1.2", 1},
        {"1.2.1", "1.2.0.9", 1},
    };
    for (const auto& c : cases) {
        // Both sides are dereferenced unchecked, so each text added to this table must parse.
        EXPECT_EQ(AppVersion::Parse(c.a)->CompareTo(*AppVersion::Parse(c.b)), c.result) << c.a << " vs " << c.b;
    }
}

// An argument of nullopt leaves its key out of the map, which lets the table tell a missing field
// from one of the wrong type, such as the number 1.3 or the text "True".
DataMap Note(std::optional<DocumentValue> version, std::optional<DocumentValue> force)
{
    DataMap note;
    if (version) {
        note["Version"] = *version;
    }
    if (force) {
        note["IsForceUpdate"] = *force;
    }
    return note;
}

TEST(VersionCheck, OnlyAnOlderBuildWithTheFlagSetMustUpdate)
{
    const struct {
        const char* build;
        DataMap note;
        bool mustUpdate;
    } cases[] = {
        {"1.2.3", Note("1.2.4", true), true},
        {"1.2.3", Note("1.2.4", false), false},
        {"1.2.4", Note("1.2.3", true), false},
        {"1.2.3", Note("1.2.3", true), false},
        {"1.2", Note("1.2.0", true), true},
        // A note the operators got wrong lets every build through.
        {"1.2.3", Note(std::nullopt, true), false},
        {"1.2.3", Note("1.2.4", std::nullopt), false},
        {"1.2.3", Note(1.3, true), false},
        {"1.2.3", Note("1.2.4", "True"), false},
        {"1.2.3", Note("1..4", true), false},
        {"1.2.3", Note("-2.0", true), false},
        {"1.2.3", Note("2.0.0.0.0", true), false},
        {"1.2.3", Note("99999999999.0", true), false},
        {"1.2.3", {}, false},
        // So does a build whose own version is no version.
        {"1.2-beta", Note("9.0", true), false},
    };
    LogCapture quiet;
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenSplashView::MustUpdate(c.note, c.build), c.mustUpdate) << c.build;
    }
}

TEST(VersionCheck, LogsBothVersionsAsWrittenTheResultAndTheFlag)
{
    LogCapture log;
    ScreenSplashView::MustUpdate(Note("1.2.0", true), "1.2");
    const auto lines = log.Lines(LogLevel::Info);
    // Comparing the whole list also fixes the order and number of the lines. The result is -1
    // because 1.2 lacks the third part that 1.2.0 has.
    EXPECT_EQ(lines,
        (std::vector<std::string>{"Latest App Version - 1.2.0", "Current App Version - 1.2", "Version Result - -1",
            "Is Force Update - True"}));
}

} // namespace
