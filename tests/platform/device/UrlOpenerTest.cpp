/*
 * Checks which addresses the opener accepts and what it records about each call. A test calls
 * OpenURL directly, then compares the returned flag with the entry the call left, read from the
 * fixture's log or from the JSON lines on disk. Refused and failed calls leave an entry too, so a
 * result of false can be told apart by its logged reason.
 */
#include <fstream>
#include <regex>

#include "platform/device/UrlOpener.h"
#include "tests/platform/device/DeviceFixture.h"

using UrlOpenerTest = DeviceFixture;

TEST_F(UrlOpenerTest, OnlyWebAndMailAddressesOpen)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/video", true},
        {"http://example.com", true},
        {"HTTPS://Example.com", true},
        {"mailto:support@example.com?subject=Hello", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"http:example.com", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"myapp://open", false},
        {"/home/player/picture.png", false},
        {"--help", false},
        {"", false},
        {"https://example.com/\nsecond line", false},
        {"https://example.com/\x7f", false},
    };
    for (const auto& [url, allowed] : cases) {
        SCOPED_TRACE(url);
        // Emptied for each case, so that entry 0 belongs to the address under test and the count
        // of one holds after the first case.
        log.clear();
        EXPECT_EQ(UrlOpener::OpenURL(url), allowed);
        // An assertion that stops the test, because the next lines index entry 0.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]["url"], url);
        // Headless, an accepted address is recorded and nothing is started.
        EXPECT_EQ(log[0]["result"], allowed ? "recorded" : "refused");
    }
}

TEST_F(UrlOpenerTest, EachCallIsOneJsonLineInTheDataFolder)
{
    UrlOpener::OpenURL("mailto:support@example.com");
    UrlOpener::OpenURL("https://example.com/\nforged");
    std::ifstream in(app->DataDir() / "device.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // The parse throws on half an object, so an entry split by a raw line break would fail
        // here.
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kit"], "url");
    EXPECT_TRUE(
        std::regex_match(lines[0]["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    EXPECT_EQ(lines[0]["url"], "mailto:support@example.com");
    // A line break in an address stays inside its line.
    EXPECT_EQ(lines[1]["url"], "https://example.com/\nforged");
    EXPECT_EQ(lines[1]["result"], "refused");
}

TEST_F(UrlOpenerTest, AnInjectedFailureIsReportedAsOne)
{
    Set("BRIMVALE_DEVICE_OPEN_URL_FAIL", "true");
    // This plain mail address is of an accepted form, so the false comes from the setting, and the
    // entry reads "failed" rather than "refused".
    EXPECT_FALSE(UrlOpener::OpenURL("mailto:support@example.com"));
    EXPECT_EQ(Calls("url"), std::vector<std::string>{"open_url:failed"});
}
