/*
 * Checks that CommandLine::Parse turns its arguments into typed fields and throws
 * std::invalid_argument for unknown flags and for missing or malformed values.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/CommandLine.h"

TEST(CommandLine, ReadsEveryFlag)
{
    // All flags go into one call, so a flag that took too many or too few arguments would upset
    // the fields after it.
    auto c = CommandLine::Parse({"--headless", "--data-dir", "/tmp/d", "--run-for", "1.5", "--script", "s.txt",
        "--screenshot", "shot.png", "--from-notification", "5", "--seed", "seed.json", "--window-size", "1280x720"});
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_DOUBLE_EQ(*c.runFor, 1.5);
    EXPECT_EQ(c.script, std::filesystem::path("s.txt"));
    EXPECT_EQ(c.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(c.fromNotification, 5);
    EXPECT_FALSE(CommandLine::Parse({}).fromNotification);
    EXPECT_EQ(c.seed, std::filesystem::path("seed.json"));
    EXPECT_EQ(c.windowSize, std::make_pair(1280, 720));
    EXPECT_FALSE(CommandLine::Parse({}).windowSize);
}

TEST(CommandLine, RejectsBadArgumentsWithAReason)
{
    // A number must use up its whole argument, so "1s", "1x" and "1280x720px" fail although they
    // begin well. "nan" is refused although it can be read as a double, and so are negative times.
    // Both sides of a window size must be plain digits in range: a sign or a space is an error
    // even where the usual conversions would skip it, as in "+5x720" or "1280x 720".
    const std::vector<std::vector<std::string>> bad = {
        {"--run-for"},
        {"--run-for", "soon"},
        {"--run-for", "-1"},
        {"--run-for", "1s"},
        {"--run-for", "nan"},
        {"--data-dir"},
        {"--data-dir", ""},
        {"--script", ""},
        {"--script", "/"},
        {"--seed"},
        {"--frobnicate"},
        {"--from-notification"},
        {"--from-notification", "one"},
        {"--from-notification", "1x"},
        {"--window-size"},
        {"--window-size", "1280"},
        {"--window-size", "1280x"},
        {"--window-size", "0x720"},
        {"--window-size", "1280x720px"},
        {"--window-size", "-5x720"},
        {"--window-size", "+5x720"},
        {"--window-size", "1280 x720"},
        {"--window-size", "1280x 720"},
        {"--window-size", "99999x720"},
    };
    for (const auto& args : bad) {
        EXPECT_THROW(CommandLine::Parse(args), std::invalid_argument) << args[0];
    }
}
