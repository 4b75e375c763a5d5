#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/KeyNameExtension.h"
#include "data/SQLiteDefault.h"
#include "data/TableKeyValue.h"
#include "data/TableSetting.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

// A store in a fresh data folder, the packaged files from the build's assets, an
// English interface, and virtual time for the asynchronous copy.
class StoreFixture : public ::testing::Test {
protected:
    TempDir dir;
    LogCapture log;

    StoreFixture()
    {
        Paths::SetPersistentDataPath(dir.Path());
        MainThreadQueue::SetMainThread();
        FrameLoop::UseVirtualClock();
        DevicePrefs::Reload();
        SetInterfaceLanguage(EnumLanguageSetting::English);
    }

    static void SetInterfaceLanguage(EnumLanguageSetting language)
    {
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSettingStub>(language));
    }

    // A new process on the same folder.
    static void Restart()
    {
        SQLiteDefault::CloseForTests();
        DevicePrefs::Reload();
    }

    static bool WaitForStaticCopy()
    {
        return FrameLoop::RunUntil([] { return SQLiteDefault::dbStatic() != nullptr; }, 600);
    }

    // What the table holds, read past every cache; "<none>" for no row.
    static std::string Setting(const std::string& name)
    {
        auto row = SQLiteDefault::db()->FindFirst<TableSetting>({{"Name", name}});
        return row ? row->Value : "<none>";
    }
    static std::string KeyValue(KeyName key)
    {
        auto row = SQLiteDefault::db()->FindFirst<TableKeyValue>({{"Key", KeyNameExtension::ToKeyName(key)}});
        return row ? row->Value : "<none>";
    }
    static std::int64_t Count(const std::string& table)
    {
        return SQLiteDefault::db()->ExecuteScalar("select count(*) from " + table);
    }
};
