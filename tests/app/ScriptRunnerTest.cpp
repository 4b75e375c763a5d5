#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptRunner.h"

namespace {

TEST(ScriptRunner, ABadLineFailsNamingTheFileAndItsNumber)
{
    const char* bad[] = {"frob", "tap", "tap a b", "type", "back now", "expect-text Label", "drag a 1", "drag a x 1",
        "wait", "wait -1", "wait nan", "wait 1e400", "screenshot", "pause now", "key", "key Q", "key A L"};
    for (const char* line : bad) {
        try {
            ScriptRunner::Parse(std::string("# first\n\ntap Canvas/Ok\n") + line + "\n", "s.txt");
            ADD_FAILURE() << line << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("s.txt line 4: " + std::string(line)), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptRunner, AFileSavedWithAByteOrderMarkReadsItsFirstLine)
{
    const auto runner = ScriptRunner::Parse("\xEF\xBB\xBFtap Canvas/Ok\r\nwait 1\r\n", "s.txt");
    EXPECT_EQ(runner.Current(), "line 1: tap Canvas/Ok");
}

} // namespace
