/*
 * Checks how the platform layer learns about its surroundings: the language from locale names and
 * variables, and the names of variables and folders from the identity the program hands in. The
 * language tests go from a pure mapping to the lookup that picks which variable to map. The last
 * test swaps the identity and expects configuration and paths to follow it. These tests change
 * process-wide state, so the order of the setenv and unsetenv calls matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/AppConfig.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Paths.h"

TEST(AppInfo, LocaleNamesMapToSystemLanguages)
{
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // Region or script decides the kind of Chinese, and an encoding or modifier suffix changes
    // nothing. A real language without a value of its own is Other, while C, POSIX and an empty
    // name are Unknown.
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"ja", SystemLanguage::Japanese},
        {"zh_CN.UTF-8", SystemLanguage::Chinese},
        {"zh", SystemLanguage::Chinese},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"de_DE.UTF-8@euro", SystemLanguage::Other},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppInfo::LanguageFromLocale(c.locale), c.expected) << c.locale;
    }
}

TEST(AppInfo, EnvironmentIsReadInItsPrecedence)
{
    ::setenv("LANG", "en_US.UTF-8", 1);
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    ::unsetenv("LC_ALL");
    // LC_MESSAGES beats LANG; below, LC_ALL beats both, and LANG counts once the other two are
    // gone.
    EXPECT_EQ(AppInfo::GetSystemLanguage(), SystemLanguage::Japanese);
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(AppInfo::GetSystemLanguage(), SystemLanguage::Chinese);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(AppInfo::GetSystemLanguage(), SystemLanguage::English);
}

TEST(AppInfo, ThePlatformNamesOnlyWhatTheProgramHandsIn)
{
    // Starts from a copy so that the fields not set here keep their values.
    AppIdentity other = AppInfo::Identity();
    other.dataFolderName = "otherapp";
    other.environmentPrefix = "OTHER_";
    AppInfo::SetIdentity(other);
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    ::setenv("OTHER_ASSETS_DIR", "/tmp/other-assets", 1);

    EXPECT_EQ(AppConfig::EnvironmentName("cloud.backend"), "OTHER_CLOUD_BACKEND");
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), std::filesystem::path("/tmp/xdg/otherapp"));
    EXPECT_EQ(Paths::PackagedDataPath(), std::filesystem::path("/tmp/other-assets"));
}
