/*
 * Checks the placeholder screen from two sides. The in-process tests tap objects in a HeadlessApp
 * and read labels or pixels. The ProgramRun tests start the built executable through the shell
 * instead: Run writes a script into the test's own folder, passes it on the command line, and
 * hands back the exit code and stderr for the test to judge.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/render/Pixels.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace {

const std::string BUTTON = "Canvas/Placeholder/PlayButton";
const std::string STATUS = "Canvas/Placeholder/Status";

TEST(PlaceholderApp, TapsChangeTheLabelThroughTheRealInputPath)
{
    HeadlessApp app;
    EXPECT_EQ(app.TextOf(STATUS), "Not tapped yet");
    ASSERT_TRUE(app.Tap(BUTTON));
    EXPECT_EQ(app.TextOf(STATUS), "Tapped once");

    // With the screen's group not blocking, the same tap reaches nothing.
    app.Find("Canvas/Placeholder")->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    app.Tap(BUTTON);
    EXPECT_EQ(app.TextOf(STATUS), "Tapped once");

    app.Find(BUTTON)->SetActive(false);
    // Tap itself records a test failure for an inactive object; the macro takes that failure and
    // passes only if its text contains the given words.
    EXPECT_NONFATAL_FAILURE(app.Tap(BUTTON), "is not active");
}

TEST(PlaceholderApp, ScreenshotShowsTheScreen)
{
    HeadlessApp app;
    TempDir out;
    app.Screenshot(out / "shot.png");
    Pixels px = Pixels::Load(out / "shot.png");
    ASSERT_EQ(px.Width(), 540);
    ASSERT_EQ(px.Height(), 960);
    // The button's blue sits at the centre, a little below the middle.
    const auto c = px.At(200, 500);
    EXPECT_LT(c.r, 100);
    EXPECT_GT(c.b, 200);
}

// The program itself, as a player or a CI job starts it.
class ProgramRun : public testing::Test {
protected:
    // Finds the executable from the running test binary: if that is build/tests/t, two parents up
    // is build and the result is build/brimvale. It needs /proc, so it works on Linux.
    static std::filesystem::path Program()
    {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "brimvale";
    }

    // Runs the program with a script; returns its exit code and what it wrote to stderr.
    std::pair<int, std::string> Run(const std::string& script, const std::string& extra = "")
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(dir / "script.txt") << script;
        const std::string command = Program().string() + " --headless --data-dir " + (dir / "data").string()
            + " --script " + (dir / "script.txt").string() + " " + extra + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), {});
        // std::system returns a wait status, not the code itself: an exit code of 2 arrives as
        // 512.
        return {WEXITSTATUS(status), err};
    }

    // New for each test. A second Run in one test overwrites script.txt and err.txt but passes the
    // same data folder.
    TempDir dir;
};

TEST_F(ProgramRun, ScriptTapsAndChecks)
{
    // Two taps make 2; the drag of 400 is released off the button and adds nothing; the drag of 4
    // still counts as a click and makes 3.
    auto [code, err] = Run("# the placeholder screen\n"
                           "expect-active Canvas/Placeholder/PlayButton\n"
                           "expect-text Canvas/Placeholder/Status Not tapped yet\n"
                           "tap Canvas/Placeholder/PlayButton\n"
                           "wait 0.25\n"
                           "tap Canvas/Placeholder/PlayButton\n"
                           "expect-text Canvas/Placeholder/Status Tapped 2 times\n"
                           "# released far off the button: no click\n"
                           "drag Canvas/Placeholder/PlayButton 0 400\n"
                           "drag Canvas/Placeholder/PlayButton 4 0\n"
                           "expect-text Canvas/Placeholder/Status Tapped 3 times\n"
                           "back\n"
                           "type nothing is focused\n"
                           "screenshot "
            + (dir / "shot.png").string() + "\n");
    EXPECT_EQ(code, 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

TEST_F(ProgramRun, AFailedLineExitsNonZeroNamingIt)
{
    struct Case {
        std::string script;
        std::string says;
    };
    const std::array<Case, 4> cases{{
        {"tap Canvas/Placeholder/PlayButton\nexpect-text Canvas/Placeholder/Status Never\n",
            "line 2: expect-text Canvas/Placeholder/Status Never: the text is \"Tapped once\""},
        {"\n# nothing yet\ntap Canvas/Nowhere\n", "line 3: tap Canvas/Nowhere: no object at Canvas/Nowhere"},
        {"jump\n", "line 1: jump: unknown command"},
        {"wait 10\n", "ended by --run-for at line 1: wait 10"},
    }};
    for (const auto& c : cases) {
        auto [code, err] = Run(c.script, "--run-for 2");
        EXPECT_NE(code, 0) << c.script;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST_F(ProgramRun, AFolderForAScriptOrAnEmptyDataFolderIsABadArgument)
{
    // The quotes are for the shell, which then passes an empty argument on; without them
    // --data-dir would have no value at all.
    for (const std::string& args : {"--script " + dir.Path().string(), std::string("--data-dir ''")}) {
        const std::string command =
            Program().string() + " --headless --run-for 1 " + args + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(WEXITSTATUS(status), 2) << args << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(ProgramRun, ScreenshotOnExit)
{
    auto [code, err] = Run("wait 0.1\n", "--screenshot " + (dir / "exit.png").string());
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(Pixels::Load(dir / "exit.png").Width(), 540);
}

} // namespace
