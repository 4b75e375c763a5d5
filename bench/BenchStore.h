/*
 * Points the process-wide data path at a scratch folder, opens the store there and runs frames
 * until its database pointer is set.
 */
#pragma once

#include "data/SQLiteDefault.h"
#include "data/TableSetting.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"

// A fresh install's store in a scratch folder, removed at the end.
class BenchStore {
public:
    BenchStore()
    {
        Paths::SetPersistentDataPath(_folder.Path());
        MainThreadQueue::SetMainThread();
        SQLiteDefault::Initialize();
        FrameLoop::RunUntil([] { return SQLiteDefault::dbStatic() != nullptr; }, 600);
    }
    ~BenchStore() { SQLiteDefault::CloseForTests(); }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    // Built before the constructor's body and destroyed after the destructor's, so the store
    // closes before its folder goes.
    TempDir _folder;
};
