#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Paths.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class DevicePrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::SetPersistentDataPath(dir.Path()); }
    TempDir dir;
};

} // namespace

TEST_F(DevicePrefsTest, ValuesSurviveARestartWithTheirTypes)
{
    DevicePrefs::SetInt("LocalizeSetting", 2);
    DevicePrefs::SetFloat("key_interval", 2.5f);
    DevicePrefs::SetFloat("whole", 2.0f);
    DevicePrefs::SetString("key_user_nickname", "ねこ \"'; DROP TABLE x; --");
    DevicePrefs::Reload();

    EXPECT_EQ(DevicePrefs::GetInt("LocalizeSetting"), 2);
    EXPECT_FLOAT_EQ(DevicePrefs::GetFloat("key_interval"), 2.5f);
    EXPECT_FLOAT_EQ(DevicePrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(DevicePrefs::GetString("key_user_nickname"), "ねこ \"'; DROP TABLE x; --");
}

TEST_F(DevicePrefsTest, MissingOrDifferentlyTypedKeysGiveTheDefault)
{
    DevicePrefs::SetString("name", "text");
    DevicePrefs::SetFloat("ratio", 0.5f);
    EXPECT_EQ(DevicePrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(DevicePrefs::GetInt("name", 3), 3);
    EXPECT_EQ(DevicePrefs::GetInt("ratio", 4), 4);
    EXPECT_EQ(DevicePrefs::GetString("ratio", "d"), "d");
    EXPECT_FALSE(DevicePrefs::HasKey("absent"));
    DevicePrefs::DeleteKey("name");
    EXPECT_FALSE(DevicePrefs::HasKey("name"));
}

TEST_F(DevicePrefsTest, UnreadableFileIsMovedAsideNotLost)
{
    {
        std::ofstream out(DevicePrefs::FilePath());
        out << "{ not json";
    }
    LogCapture log;
    EXPECT_EQ(DevicePrefs::GetInt("x", 9), 9);
    EXPECT_EQ(log.Errors().size(), 1u);
    auto aside = DevicePrefs::FilePath();
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
    DevicePrefs::SetInt("x", 1);
    DevicePrefs::Reload();
    EXPECT_EQ(DevicePrefs::GetInt("x"), 1);
}
