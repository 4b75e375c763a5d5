/*
 * Checks that setting writes posted to SettingJobQueue run off the main thread, one at a time and
 * in posting order, and that a job which throws does not stop the ones behind it. Each test opens
 * the store, posts its jobs, calls WaitIdle and only then looks at the results.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/SettingJobQueue.h"
#include "data/TableSetting.h"
#include "tests/data/StoreFixture.h"

namespace {

class SettingJobs : public StoreFixture {};

TEST_F(SettingJobs, JobsRunOneAtATimeInTheOrderPostedSoTheLastValueIsKept)
{
    SQLiteDefault::Initialize();
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    constexpr int JOBS = 200;
    for (int i = 1; i <= JOBS; ++i) {
        SettingJobQueue::Post([i, &mutex, &ran, &threads] {
            TableSetting::Update(TableSetting::DURATION, std::to_string(i));
            std::lock_guard lock(mutex);
            ran.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // The jobs hold references to this test's locals, so they must all be done before ran and
    // threads are read without the lock.
    SettingJobQueue::WaitIdle();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(JOBS));
    for (int i = 0; i < JOBS; ++i) {
        EXPECT_EQ(ran[i], i + 1);
        EXPECT_NE(threads[i], std::this_thread::get_id()) << "off the main thread";
    }
    EXPECT_EQ(Setting(TableSetting::DURATION), std::to_string(JOBS));
}

TEST_F(SettingJobs, AFailingJobIsLoggedAndTheNextStillRuns)
{
    SQLiteDefault::Initialize();
    SettingJobQueue::Post([] { throw std::runtime_error("disk full"); });
    SettingJobQueue::Post([] { TableSetting::Update(TableSetting::INTERVAL, "3.5"); });
    SettingJobQueue::WaitIdle();
    EXPECT_EQ(log.Count("disk full"), 1);
    EXPECT_EQ(Setting(TableSetting::INTERVAL), "3.5");
}

} // namespace
