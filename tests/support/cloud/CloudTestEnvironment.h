#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/core/Task.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/TempDir.h"

// A fresh data folder and a virtual clock for one test, and a way to wait for steps
// that finish on a worker.
class CloudTestEnvironment {
public:
    CloudTestEnvironment() : folder(_dir.Path())
    {
        Paths::SetPersistentDataPath(folder);
        MainThreadQueue::SetMainThread();
        DevicePrefs::Reload();
        FrameLoop::Reset();
        FrameLoop::UseVirtualClock();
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

    // The code the step failed with, after running frames until it has finished; fails
    // the test when it succeeded or failed outside the database's errors.
    template <class T>
    static DocumentErrorCode FailureCode(const Task<T>& task)
    {
        Finish(task);
        try {
            task.Result();
        } catch (const DocumentDatabaseException& e) {
            return e.Code();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "failed outside the database's errors: " << e.what();
            return DocumentErrorCode::Internal;
        }
        ADD_FAILURE() << "the operation did not fail";
        return DocumentErrorCode::Internal;
    }

private:
    TempDir _dir;

public:
    std::filesystem::path folder;
};
