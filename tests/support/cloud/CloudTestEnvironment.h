#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/core/Task.h"

// A fresh data folder and a virtual clock for one test, and a way to wait for steps
// that finish on a worker.
class CloudTestEnvironment {
public:
    CloudTestEnvironment()
    {
        static std::atomic<int> counter{0};
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = std::filesystem::temp_directory_path() /
            ("brimvale-cloud-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        Paths::SetPersistentDataPath(folder);
        FrameLoop::Reset();
        FrameLoop::UseVirtualClock();
    }
    ~CloudTestEnvironment()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Runs frames until the step has finished; fails the test when it never does.
    template <class T>
    static void Finish(const Task<T>& task, int maxFrames = 20000)
    {
        ASSERT_TRUE(FrameLoop::RunUntil([&] { return task.IsCompleted(); }, maxFrames)) << "the step never finished";
    }

    // The step's value, after running frames until it has one.
    template <class T>
    static T Await(const Task<T>& task)
    {
        EXPECT_TRUE(FrameLoop::RunUntil([&] { return task.IsCompleted(); }, 20000)) << "the step never finished";
        if constexpr (std::is_void_v<T>) {
            task.Result();
        } else {
            return task.Result();
        }
    }

    std::filesystem::path folder;
};
