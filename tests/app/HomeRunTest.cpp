/*
 * Starts the built program twice through the shell, each time with a script of waits, taps and
 * checks, and passes when both processes exit with 0.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

const std::string QUESTION = "PopupCanvas/ConfirmViewYesNo";
const std::string HOME = "ScreenCanvas/ScreenHomeView";

// The program run twice on one data folder, as a player starts it on two days.
class HomeRun : public testing::Test {
protected:
    int Run(const std::string& script)
    {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the program starts.
        std::ofstream(dir / "script.txt") << script;
        const std::string command = std::string(BRIMVALE_PROGRAM) + " --headless --run-for 30 --data-dir " +
            (dir / "data").string() + " --script " + (dir / "script.txt").string() + " 2>/dev/null";
        return WEXITSTATUS(std::system(command.c_str()));
    }

    // Lives as long as the fixture, so the second run finds the data the first one left.
    TempDir dir;
};

TEST_F(HomeRun, TheQuestionsOfTheFirstStartAreNotAskedAgain)
{
    ASSERT_EQ(Run("wait 1.5\nexpect-active " + QUESTION + "\ntap " + QUESTION +
                  "/OkButton\nwait 0.2\nexpect-inactive " + QUESTION + "\n"),
        0);
    // Depends on the run above having answered the question.
    ASSERT_EQ(Run("wait 1.5\nexpect-active " + HOME + "\nexpect-inactive " + QUESTION + "\nexpect-inactive " + HOME +
                  "/SafeArea/TutorialGuide\nback\n"),
        0);
}

} // namespace
