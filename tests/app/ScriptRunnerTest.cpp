/*
 * Checks the script language that drives the program line by line: its parsing, its error texts,
 * its quoting and its waits. The tests that run a script hook its step into the input phase of a
 * frame loop on a virtual clock, then run a fixed number of frames. Those scripts end with an
 * expect-inactive on an object that is active, a line bound to fail, so the line number in the
 * failure proves that the script got past the lines before it.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/ScriptRunner.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace {

TEST(ScriptRunner, ABadLineFailsNamingTheFileAndItsNumber)
{
    // The cases cover unknown commands, missing or surplus arguments, numbers that are malformed,
    // negative, not finite or too large for a double (1e400), unknown keys and quotes left open.
    const char* bad[] = {"frob", "tap", "tap a b", "type", "back now", "pause 1", "expect-inactive",
        "expect-text Label", "wait-visible", "wait-visible a b", "drag a 1", "drag a x 1", "wait", "wait -1",
        "wait nan", "wait 1e400", "screenshot", "pause now", "key", "key Q", "key A L", "key None", "tap \"Canvas/Open",
        "tap Canvas/\"Fill Area\" b", "expect-text \"Canvas/Fill Area\"", "expect-text \"Canvas/Fill"};
    for (const char* line : bad) {
        try {
            // The bad line comes fourth, after a comment, an empty line and a good command, so the
            // expected number 4 shows that skipped lines are counted too.
            ScriptRunner::Parse(std::string("# first\n\ntap Canvas/Ok\n") + line + "\n", "s.txt");
            // Records the failure without leaving the loop, so one accepted line does not hide the
            // others.
            ADD_FAILURE() << line << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("s.txt line 4: " + std::string(line)), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptRunner, AFileSavedWithAByteOrderMarkReadsItsFirstLine)
{
    // The mark must not become part of the first command, nor the carriage returns part of the
    // arguments. The last hex escape ends before the t, which is no hex digit.
    const auto runner = ScriptRunner::Parse("\xEF\xBB\xBFtap Canvas/Ok\r\nwait 1\r\n", "s.txt");
    EXPECT_EQ(runner.Current(), "line 1: tap Canvas/Ok");
}

} // namespace

namespace {

// Notes what the application tells its components.
class Listener : public Component {
public:
    std::vector<bool> pauses;

protected:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST(ScriptRunner, PauseResumeAndExpectInactiveDriveTheScene)
{
    FrameLoop::UseVirtualClock();
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    GameObject::Create("Hidden", listener->GameObject())->SetActive(false);
    // Nothing in the scene is called Gone, and its line still passes: a missing object counts as
    // inactive.
    auto runner = ScriptRunner::Parse("pause\nresume\nexpect-inactive Listener/Hidden\nexpect-inactive Gone\n"
                                      "expect-inactive Listener\n",
        "s.txt");
    // The script's step comes before the event system's, as in the program.
    FrameLoop::AddHook(FramePhase::Input, [&] { runner.Step(); });
    EventSystem::Install();
    FrameLoop::RunFrames(5);
    EXPECT_EQ(listener->pauses, (std::vector<bool>{true, false}));
    ASSERT_TRUE(runner.Failed());
    EXPECT_EQ(runner.Failure(), "line 5: expect-inactive Listener: Listener is active");
}

} // namespace

namespace {

TEST(ScriptRunner, AQuotedPathNamesAnObjectWithSpacesAndTheTextKeepsItsOwnQuotes)
{
    FrameLoop::UseVirtualClock();
    auto* slider = GameObject::Create("Slider");
    auto* fill = GameObject::Create("Fill Area", slider);
    // The two spaces before the last word matter: the expected text must keep its spacing as well
    // as its quotes.
    GameObject::Create("Fill", fill)->AddComponent<Text>()->SetText("say \"hi\"  twice");
    // Quotes may enclose the whole path, as here, or a single part of it, as on the next line.
    auto runner = ScriptRunner::Parse("expect-active \"Slider/Fill Area/Fill\"\n"
                                      "expect-text Slider/\"Fill Area\"/Fill say \"hi\"  twice\n"
                                      "expect-inactive \"Slider/Fill Area\"\n",
        "s.txt");
    FrameLoop::AddHook(FramePhase::Input, [&] { runner.Step(); });
    FrameLoop::RunFrames(2);
    ASSERT_TRUE(runner.Failed());
    EXPECT_EQ(runner.Failure(), "line 3: expect-inactive \"Slider/Fill Area\": Slider/Fill Area is active");
}

} // namespace

namespace {

TEST(ScriptRunner, WaitVisibleHoldsTheScriptUntilAFadeOrTheLabelsOwnColourLetsItShow)
{
    FrameLoop::UseVirtualClock();
    auto* screen = GameObject::Create("Screen");
    auto* group = screen->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    auto* label = GameObject::Create("Label", screen)->AddComponent<Text>();
    label->SetColor({0, 0, 0, 0});
    label->GameObject()->SetActive(false);
    auto runner = ScriptRunner::Parse("wait-visible Screen/Label\nexpect-inactive Screen\n", "s.txt");
    FrameLoop::AddHook(FramePhase::Input, [&] { runner.Step(); });
    // Inactive, then under a transparent group, then transparent itself: the script waits.
    const std::function<void()> steps[] = {[&] { label->GameObject()->SetActive(true); },
        [&] { group->SetAlpha(0.3f); },
        [&] {
            // Only this last step removes the final obstacle. The group's alpha of 0.3 before it
            // already counts as visible, and so needs no full fade.
            label->SetColor({0, 0, 0, 1});
        }};
    for (const auto& step : steps) {
        FrameLoop::RunFrames(3);
        EXPECT_EQ(runner.Current(), "line 1: wait-visible Screen/Label");
        step();
    }
    // One frame is enough both to end the wait and to run the line after it.
    FrameLoop::RunFrames(1);
    ASSERT_TRUE(runner.Failed());
    EXPECT_EQ(runner.Failure(), "line 2: expect-inactive Screen: Screen is active");
}

TEST(ScriptRunner, AfterAFrameOnlyAWaitVisibleRunsAndItSeesThatFrame)
{
    FrameLoop::UseVirtualClock();
    auto* screen = GameObject::Create("Screen");
    auto* group = screen->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    auto runner = ScriptRunner::Parse("wait-visible Screen\nexpect-inactive Screen\n", "s.txt");
    // As the program runs it: the script's step in the input phase, the check after drawing.
    FrameLoop::AddHook(FramePhase::Input, [&] { runner.Step(); });
    int frames = 0;
    FrameLoop::AddHook(FramePhase::Update, [&] {
        // The update of the third frame comes after that frame's input step, which still found
        // alpha 0. Only the check in the render phase can end the wait within the same frame.
        if (++frames == 3) {
            group->SetAlpha(0.5f);
        }
    });
    FrameLoop::AddHook(FramePhase::Render, [&] { runner.AfterFrame(); });
    FrameLoop::RunFrames(2);
    EXPECT_EQ(runner.Current(), "line 1: wait-visible Screen");
    // The frame that drew the screen ends the wait at its end; the next line waits for
    // the next frame's step.
    FrameLoop::RunFrames(1);
    EXPECT_EQ(runner.Current(), "line 2: expect-inactive Screen");
    EXPECT_FALSE(runner.Failed());
    FrameLoop::RunFrames(1);
    EXPECT_TRUE(runner.Failed());
}

} // namespace
