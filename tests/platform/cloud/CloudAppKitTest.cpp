/*
 * Steers the cloud start-up and its dependency check through environment variables and checks how
 * each reports success and failure. The variables stay set once a test has set them, so the
 * unconfigured behaviour is checked first in each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/cloud/CloudAppKit.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/MainThreadQueue.h"

TEST(CloudAppKit, StartsAtOnceUnlessConfiguredToFail)
{
    EXPECT_TRUE(CloudAppKit::InitializeAsync().IsCompletedSuccessfully());
    setenv("BRIMVALE_CLOUD_INIT_FAILS", "1", 1);
    auto failed = CloudAppKit::InitializeAsync();
    // The failure is already in the returned task; it is thrown only when Result is asked for.
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

TEST(CloudAppKit, TheDependencyCheckAnswersOnAWorker)
{
    MainThreadQueue::SetMainThread();
    struct Case {
        const char* configured;
        DependencyStatus expected;
    };
    for (const auto& c : {Case{nullptr, DependencyStatus::Available},
             Case{"UnavailableMissing", DependencyStatus::UnavailableMissing}}) {
        if (c.configured) {
            setenv("BRIMVALE_CLOUD_DEPENDENCY_STATUS", c.configured, 1);
        }
        // The callback runs on another thread, hence the atomics. Their starting values make both
        // checks below fail if it never runs.
        std::atomic<int> answer{-1};
        std::atomic<bool> onMain{true};
        CloudAppKit::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            onMain = MainThreadQueue::IsMainThread();
            answer = static_cast<int>(s);
        });
        // The callback writes to locals of this loop pass, so it must have finished before they
        // are read or go out of scope.
        BackgroundQueue::Shared().WaitIdle();
        EXPECT_EQ(answer.load(), static_cast<int>(c.expected));
        EXPECT_FALSE(onMain.load());
    }
    setenv("BRIMVALE_CLOUD_DEPENDENCY_STATUS", "Sideways", 1);
    // An unknown status throws from the call itself and not through the callback.
    EXPECT_THROW(CloudAppKit::CheckAndFixDependenciesAsync([](DependencyStatus) {}), std::runtime_error);
}
