/*
 * Runs ConsentWrapper against the kits, whose answers are set through environment variables, and
 * checks which callbacks fire, how many updates are requested and what is logged. SetUp puts the
 * frame loop on its virtual clock and points the data path at a temporary directory. RunFlow then
 * builds a wrapper whose callbacks write into the fixture's optionals, and runs frames until one
 * of them marks the end. Those optionals keep their values between flows, so a test that runs more
 * than one has to reset them.
 */
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ConsentWrapper.h"
#include "frame/MainThreadRunner.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ads/KitRecords.h"

namespace {

// The flow on the kits alone: frames on the virtual clock, the main-thread runner's
// queue drained each frame, the kits' answers configured.
class ConsentFlow : public testing::Test {
protected:
    void SetUp() override
    {
        MainThreadQueue::SetMainThread();
        FrameLoop::Reset();
        FrameLoop::UseVirtualClock();
        FrameLoop::AddHook(FramePhase::Queue, [] { MainThreadRunner::Drain(); });
        Paths::SetPersistentDataPath(dir.Path());
        // Reload comes after the path is set, so that the consent state is taken from this test's
        // own directory.
        ConsentInformation::Reload();
        setenv("BRIMVALE_ADS_CONSENT_LATENCY_SECONDS", "0.2", 1);
    }

    // Runs one flow to its end; true when it ended within a minute.
    bool RunFlow(bool withPrivacy = true)
    {
        // The wrapper is gone when this function returns; its callbacks write to the fixture,
        // which is why a test can still read the outcome.
        ConsentWrapper wrapper(
            [this](bool consent) {
                finished = consent;
                // Once false this stays false, so a single completion off the main thread is still
                // seen after the last case.
                onMainThread = onMainThread && MainThreadQueue::IsMainThread();
            },
            [this](const FormError& error) { failure = error.Message(); },
            withPrivacy ? ConsentWrapper::PrivacyCallback([this](bool show) { privacy = show; }) : nullptr);
        wrapper.LoadAndShowConsentIfRequired();
        // An optional tests true as soon as it holds a value, so a declined consent (false) ends
        // the flow just as a granted one does. A privacy answer alone doesn't end it.
        return FrameLoop::RunUntil([this] { return finished || failure; }, 3600);
    }

    TempDir dir;
    // Empty means that the callback never ran, which is a different outcome from running with
    // false.
    std::optional<bool> finished;
    std::optional<bool> privacy;
    std::optional<std::string> failure;
    bool onMainThread = true;
};

TEST_F(ConsentFlow, EndsByWhatTheKitsAnswer)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> env;
        std::optional<bool> finished;
        std::optional<bool> privacy;
        bool fails;
        std::size_t updates;
    };
    // With the status stuck at Unknown the flow updates, starts over, updates once more and then
    // finishes with false, hence 2 updates where the other rows have 1.
    const Case cases[] = {
        {"not required", {}, true, false, false, 1},
        {"required, consented", {{"REQUIRED", "1"}, {"FORM_ANSWER", "consent"}}, true, true, false, 1},
        {"required, declined", {{"REQUIRED", "1"}, {"FORM_ANSWER", "decline"}}, false, true, false, 1},
        {"required, dismissed", {{"REQUIRED", "1"}, {"FORM_ANSWER", "dismiss"}}, false, true, false, 1},
        {"status stays unknown", {{"STATUS", "Unknown"}}, false, false, false, 2},
        {"update fails", {{"UPDATE_FAILS", "1"}}, {}, {}, true, 1},
        {"form fails", {{"REQUIRED", "1"}, {"FORM_FAILS", "1"}}, {}, {}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An answer stored by the case before would otherwise decide this one.
        std::filesystem::remove(ConsentInformation::FilePath());
        ConsentInformation::Reload();
        for (const auto& [key, value] : c.env) {
            setenv(("BRIMVALE_ADS_CONSENT_" + std::string(key)).c_str(), value, 1);
        }
        finished.reset();
        privacy.reset();
        failure.reset();
        // The records add up over the whole test, so each case compares against the count at its
        // start.
        const auto updatesBefore = KitRecords::Calls("Update").size();

        ASSERT_TRUE(RunFlow());
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(privacy, c.privacy);
        EXPECT_EQ(failure.has_value(), c.fails);
        EXPECT_EQ(KitRecords::Calls("Update").size() - updatesBefore, c.updates);
        // Nothing more comes after the end.
        FrameLoop::RunFor(5);
        EXPECT_EQ(KitRecords::Calls("Update").size() - updatesBefore, c.updates);
        for (const auto& [key, value] : c.env) {
            unsetenv(("BRIMVALE_ADS_CONSENT_" + std::string(key)).c_str());
        }
    }
    EXPECT_TRUE(onMainThread);
}

TEST_F(ConsentFlow, AnAnswerFromAnEarlierRunFinishesWithoutAskingAndTheStepsAreLogged)
{
    std::filesystem::create_directories(ConsentInformation::FilePath().parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Reload reads it.
    std::ofstream(ConsentInformation::FilePath()) << R"({"status": "Obtained", "consented": true})";
    ConsentInformation::Reload();
    LogCapture log;
    ASSERT_TRUE(RunFlow(false));
    EXPECT_EQ(finished, true);
    EXPECT_EQ(privacy, std::nullopt);
    EXPECT_TRUE(KitRecords::Calls("Update").empty());
    EXPECT_EQ(log.Count("Consent Information: LoadAndShowConsentIfRequired = Obtained"), 1);

    // From a fresh install: the update, then the flow once more from the start.
    std::filesystem::remove(ConsentInformation::FilePath());
    ConsentInformation::Reload();
    // With the old value left in place, RunFlow would take the flow for finished before it had got
    // anywhere.
    finished.reset();
    ASSERT_TRUE(RunFlow(false));
    EXPECT_EQ(log.Count("Consent Information: LoadAndShowConsentIfRequired = Unknown"), 1);
    EXPECT_EQ(log.Count("Consent Information: ConsentInfoUpdated = NotRequired"), 1);
    EXPECT_EQ(log.Count("Consent Information: LoadAndShowConsentIfRequired = NotRequired"), 1);
}

TEST_F(ConsentFlow, PrivacyOptionsThatCannotBeShownLogAnError)
{
    LogCapture log;
    // By default the kits answer that consent is not required, which is what makes the privacy
    // options unavailable below.
    ASSERT_TRUE(RunFlow());
    ConsentWrapper::ConsentShowPrivacyOptions();
    FrameLoop::RunFrames(2);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Error showing privacy options form with error: the privacy options are not required");
}

} // namespace
