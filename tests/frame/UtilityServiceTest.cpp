/*
 * Checks the nickname rule, the connectivity answer with its log lines, and an environment
 * variable that makes the network count as unreachable. Nicknames are judged by UTF-16 unit, and
 * malformed text is refused. Connectivity is tested with a forced status, so the machine's own
 * network has no say.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/UtilityService.h"
#include "platform/cloud/NetworkReachability.h"
#include "platform/core/Log.h"

TEST(UtilityService, NicknamesAreValidWhenEveryUnitIsALetter)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Two rows need care. An e followed by the mark U+0308 (bytes CC 88) looks like the
    // precomposed letter, but the mark is not a letter itself. U+1D400 becomes the units D835 and
    // DC00, and neither is a letter alone.
    const std::vector<Case> cases = {
        {"Alice", true}, {"カタカナ", true}, {"ひらがなと漢字", true}, {"昵称", true},
        {"Zoë", true}, // precomposed letter
        {"Ωμέγα", true}, {"Alice1", false}, // digit
        {"  ", false}, // white space only
        {"", false}, {"Ali ce", false}, // inner space
        {"Zoe\xCC\x88", false}, // combining mark
        {"A\xF0\x9D\x90\x80", false}, // a letter beyond the basic plane: two surrogate units
        {"name'; DROP", false}, {"\xC3", false}, // truncated sequence
        {"\xC0\x81", false}, // overlong form
        {"\xED\xA0\x80", false}, // an encoded surrogate
    };
    UtilityService service;
    for (const auto& c : cases) {
        EXPECT_EQ(service.IsNicknameValid(c.text), c.valid) << '"' << c.text << '"';
    }
}

TEST(UtilityService, ConnectivityFollowsReachabilityAndIsLogged)
{
    std::vector<std::string> lines;
    Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    UtilityService service;
    NetworkReachability::SetOverride(ReachabilityStatus::NotReachable);
    EXPECT_FALSE(service.IsConnected());
    NetworkReachability::SetOverride(ReachabilityStatus::ViaCarrierData);
    EXPECT_TRUE(service.IsConnected());
    NetworkReachability::SetOverride(ReachabilityStatus::ViaLocalNetwork);
    EXPECT_TRUE(service.IsConnected());
    // Each call logs one line, and both kinds of connection give the same text.
    EXPECT_EQ(lines,
        (std::vector<std::string>{
            "Is Not Connected to Internet", "Is Connected to Internet", "Is Connected to Internet"}));
}

TEST(UtilityService, TheNoConnectionTrialReportsNoNetwork)
{
    // The last argument makes setenv replace a value that is already set.
    setenv("BRIMVALE_CLOUD_UNREACHABLE", "1", 1);
    EXPECT_EQ(NetworkReachability::Current(), ReachabilityStatus::NotReachable);
}
