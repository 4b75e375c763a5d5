/*
 * Tests a typed key-value store kept in a JSON file. Values are set, Reload makes the store go
 * back to the file, and the getters show what survived. A getter returns the caller's default when
 * the key is absent, holds another type or holds a number out of range. A file that cannot be read
 * is kept under a new name, and the store carries on as if empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/JsonText.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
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
    // A float without a fraction could turn into an integer on its way through JSON, so it is
    // checked apart from 2.5.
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
    // A stored 0.5 is not cut down to 0 for an integer read; the default 4 comes back.
    EXPECT_EQ(DevicePrefs::GetInt("ratio", 4), 4);
    EXPECT_EQ(DevicePrefs::GetString("ratio", "d"), "d");
    EXPECT_FALSE(DevicePrefs::HasKey("absent"));
    DevicePrefs::DeleteKey("name");
    EXPECT_FALSE(DevicePrefs::HasKey("name"));
}

TEST_F(DevicePrefsTest, NumbersTheTypeCannotHoldGiveTheDefault)
{
    // Each number sits just past or on a limit. Cut to 32 bits, 4294967296 would read as 0 and
    // -2147483649 as 2147483647; 1e300 is beyond any finite float, while 2147483647 is the largest
    // int and must pass. The temporary stream closes at the end of the statement, so Reload finds
    // the whole file.
    std::ofstream(DevicePrefs::FilePath()) << R"({"big": 4294967296, "huge": 18446744073709551615, "low": -2147483649,
        "far": 1e300, "edge": 2147483647, "ratio": 0.25})";
    DevicePrefs::Reload();
    EXPECT_EQ(DevicePrefs::GetInt("big", 5), 5);
    EXPECT_EQ(DevicePrefs::GetInt("huge", 5), 5);
    EXPECT_EQ(DevicePrefs::GetInt("low", 5), 5);
    EXPECT_EQ(DevicePrefs::GetFloat("far", 1.5f), 1.5f);
    EXPECT_EQ(DevicePrefs::GetInt("edge"), 2147483647);
    EXPECT_EQ(DevicePrefs::GetFloat("ratio"), 0.25f);
}

// Returns the contents, not the names, of the files set aside. Directory order is unspecified, so
// the result is sorted and the caller sorts its expected list too.
std::vector<std::string> DamagedCopies(const std::filesystem::path& folder)
{
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("prefs.json.damaged-")) {
            copies.push_back(Resources::ReadFile(entry.path()));
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

TEST_F(DevicePrefsTest, EachUnreadableFileIsKeptAsideUnderItsOwnName)
{
    // The second one is nested far deeper than any real file: saving it would recurse.
    // The third is valid, but larger than any real file: it is not read whole.
    const std::string deep = "{\"x\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The object takes 8 bytes, so the padding puts the file 8 bytes over the limit. Were it read
    // after all, x would give 2 instead of the default 9.
    const std::string huge = "{\"x\": 2}" + std::string(JsonText::MAX_FILE_BYTES, ' ');
    for (const std::string& damaged : {std::string("{ not json"), deep, huge}) {
        std::ofstream(DevicePrefs::FilePath()) << damaged;
        DevicePrefs::Reload();
        // Capturing starts after Reload and still expects the error, so the file must be read at
        // the first get, not in Reload.
        LogCapture log;
        EXPECT_EQ(DevicePrefs::GetInt("x", 9), 9);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("prefs.json.damaged-"), std::string::npos) << log.Errors()[0];
        // Saving after the damage must write a usable new file and leave the copy alone; the final
        // comparison checks all three copies byte for byte.
        DevicePrefs::SetInt("x", 1);
        DevicePrefs::Reload();
        EXPECT_EQ(DevicePrefs::GetInt("x"), 1);
    }
    std::vector<std::string> expected{"{ not json", deep, huge};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DamagedCopies(dir.Path()), expected);
}
