#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/SQLiteDefault.h"
#include "data/TableSetting.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

// A fresh install's store in a temporary folder, with the packaged bounds of N copied
// in and an English interface: N = 2, 30 s at 2.0 s, N from 1 to 8.
class EngineStore {
public:
    EngineStore()
    {
        Paths::SetPersistentDataPath(dir.Path());
        MainThreadQueue::SetMainThread();
        DevicePrefs::Reload();
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSettingStub>(EnumLanguageSetting::English));
        SQLiteDefault::Initialize();
        if (!FrameLoop::RunUntil([] { return SQLiteDefault::dbStatic() != nullptr; }, 600)) {
            ADD_FAILURE() << "the packaged bounds of N were not copied";
        }
    }
    ~EngineStore() { SQLiteDefault::CloseForTests(); }
    EngineStore(const EngineStore&) = delete;
    EngineStore& operator=(const EngineStore&) = delete;

    // As the settings screens store it.
    void Store(const std::string& name, const std::string& value) { TableSetting::Update(name, value); }

    // As if packaged so; the next read sees it.
    void StoreLevelBounds(const std::string& minimum, const std::string& maximum)
    {
        for (const auto& [name, value] :
            {std::pair{TableSetting::MIN_NLEVEL, minimum}, {TableSetting::MAX_NLEVEL, maximum}}) {
            SQLiteDefault::dbStatic()->Execute("UPDATE SettingTable SET Value=? WHERE Name=?", {value, name});
        }
        TableSetting::ClearCache();
    }

private:
    TempDir dir;
    LogCapture log;
};
