/*
 * Starts small scene components on fresh objects and checks what they trigger: a dependency check
 * on the background queue, analytics events, and a server time request. Their work begins in the
 * frame loop, and some of it ends later, so the tests run frames until the effect shows or a limit
 * is reached.
 */
#include "tests/online/OnlineFixture.h"

#include <cstdlib>

#include "data/KeyName.h"
#include "online/FirebaseManagerInit.h"
#include "online/HomeAnalytics.h"
#include "online/HomeCheckServerTime.h"
#include "online/NServerTime.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/core/AppConfig.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/scene/GameObject.h"
#include "tests/support/LogCapture.h"

namespace {

class OnlineComponentsTest : public OnlineFixture {
protected:
    template <class T>
    void StartOnNewObject()
    {
        GameObject::Create("Home")->AddComponent<T>();
        // Adding the component is not enough; frames have to pass before its start code has run.
        FrameLoop::RunFrames(2);
    }
};

} // namespace

TEST_F(OnlineComponentsTest, DependencyCheckLogsOnlyABadStatus)
{
    {
        LogCapture log;
        StartOnNewObject<FirebaseManagerInit>();
        // No error means nothing while the check is still running, so the queue has to be empty
        // first.
        FrameLoop::RunUntil([] { return BackgroundQueue::BusyJobs() == 0; }, 1000);
        EXPECT_TRUE(log.Errors().empty());
    }
    ::setenv(AppConfig::EnvironmentName("cloud.dependencyStatus").c_str(), "UnavailableMissing", 1);
    // The configuration has to be read again for the variable to count, and before the component
    // starts.
    AppConfig::Reload();
    LogCapture log;
    StartOnNewObject<FirebaseManagerInit>();
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return !log.Errors().empty(); }, 1000));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("UnavailableMissing"), std::string::npos);
}

TEST_F(OnlineComponentsTest, HomeStartSendsTheDailyThresholdsThenTheMilestone)
{
    // Created before the component, so it catches the events sent at start.
    AnalyticsRecorder recorder;
    NServerTime::SetServerDateTime(DateTime(2024, 3, 5, 10, 0));
    SQLiteDefault::db()->Execute(
        "INSERT INTO SessionTable (Session, CreatedAtDate) VALUES (5, ?)", {DateTime(2024, 3, 5).Ticks()});
    StartOnNewObject<HomeAnalytics>();
    // Five sessions on the server's day are enough for both events. Comparing the vectors fixes
    // their order too.
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"complete_try", "complete_5"}));
}

TEST_F(OnlineComponentsTest, HomeStartBeginsAServerTimeCheck)
{
    // Taken before the start; the check has answered once the server time differs from it.
    const auto before = NServerTime::GetServerDateTime();
    StartOnNewObject<HomeCheckServerTime>();
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return !(NServerTime::GetServerDateTime() == before); }, 5000));
}
