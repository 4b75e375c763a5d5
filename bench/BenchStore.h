#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/SQLiteDefault.h"
#include "data/TableSetting.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"

// A fresh install's store in a scratch folder, removed at the end.
class BenchStore {
public:
    BenchStore()
    {
        auto pattern = (std::filesystem::temp_directory_path() / "brimvale-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a scratch folder");
        }
        _path = pattern;
        Paths::SetPersistentDataPath(_path);
        MainThreadQueue::SetMainThread();
        SQLiteDefault::Initialize();
        FrameLoop::RunUntil([] { return SQLiteDefault::dbStatic() != nullptr; }, 600);
    }
    ~BenchStore()
    {
        SQLiteDefault::CloseForTests();
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    std::filesystem::path _path;
};
