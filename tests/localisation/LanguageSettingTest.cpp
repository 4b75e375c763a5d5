/*
 * Checks how the interface language is chosen: a stored preference wins, otherwise the system's
 * language decides, and English stands in where that is neither plain Chinese nor plain Japanese.
 * The fixture's tests set a system locale and build a fresh LanguageSetting to see the choice made
 * anew, with DevicePrefs::Reload() playing the part of a restart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TextTableFixture.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSetting.h"
#include "localisation/LanguageSettingStub.h"
#include "platform/prefs/DevicePrefs.h"

namespace {

using LanguageSettingTest = TextTableFixture;

} // namespace

TEST(LanguageSettingSystem, OnlyPlainChineseAndJapaneseLeaveEnglish)
{
    struct Case {
        SystemLanguage system;
        EnumLanguageSetting expected;
    };
    const std::vector<Case> cases = {
        {SystemLanguage::Chinese, EnumLanguageSetting::Chinese},
        {SystemLanguage::Japanese, EnumLanguageSetting::Japanese},
        {SystemLanguage::English, EnumLanguageSetting::English},
        {SystemLanguage::ChineseSimplified, EnumLanguageSetting::English},
        {SystemLanguage::ChineseTraditional, EnumLanguageSetting::English},
        {SystemLanguage::Other, EnumLanguageSetting::English},
        {SystemLanguage::Unknown, EnumLanguageSetting::English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageSetting::FromSystemLanguage(c.system), c.expected) << static_cast<int>(c.system);
    }
}

TEST_F(LanguageSettingTest, FirstStartFollowsTheSystemAndStoresNothing)
{
    SetSystemLocale("ja_JP.UTF-8");
    EXPECT_EQ(LanguageSetting().GetLanguage(), EnumLanguageSetting::Japanese);
    SetSystemLocale("zh_CN.UTF-8");
    EXPECT_EQ(LanguageSetting().GetLanguage(), EnumLanguageSetting::Chinese);
    // zh_Hans falls back to English although zh_CN gives Chinese, in line with the table above,
    // where ChineseSimplified is not taken for Chinese.
    SetSystemLocale("zh_Hans");
    EXPECT_EQ(LanguageSetting().GetLanguage(), EnumLanguageSetting::English);
    // After a reload the key must still be missing, so merely asking for the language has not
    // stored the answer.
    DevicePrefs::Reload();
    EXPECT_FALSE(DevicePrefs::HasKey(LanguageSetting::LANGUAGE_LOCALIZE));
}

TEST_F(LanguageSettingTest, AChosenLanguageSticksWhateverTheSystemBecomes)
{
    SetSystemLocale("ja_JP.UTF-8");
    LanguageSetting first;
    first.ChangeLanguage(EnumLanguageSetting::English);
    EXPECT_EQ(first.GetLanguage(), EnumLanguageSetting::English);

    DevicePrefs::Reload(); // as on the next start
    // English is stored as 1. The locale then turns Chinese, so an answer of English has to come
    // from the stored value.
    EXPECT_EQ(DevicePrefs::GetInt("LocalizeSetting"), 1);
    SetSystemLocale("zh_CN.UTF-8");
    EXPECT_EQ(LanguageSetting().GetLanguage(), EnumLanguageSetting::English);
}

TEST_F(LanguageSettingTest, AStoredNumberOutsideTheMembersIsKept)
{
    // 7 matches none of the languages, yet it comes back as it is instead of giving way to
    // Japanese from the locale.
    DevicePrefs::SetInt("LocalizeSetting", 7);
    SetSystemLocale("ja_JP.UTF-8");
    EXPECT_EQ(static_cast<int>(LanguageSetting().GetLanguage()), 7);
}

TEST_F(LanguageSettingTest, TheStubStoresNothing)
{
    LanguageSettingStub stub(EnumLanguageSetting::Chinese);
    EXPECT_EQ(stub.GetLanguage(), EnumLanguageSetting::Chinese);
    stub.ChangeLanguage(EnumLanguageSetting::Japanese);
    EXPECT_EQ(stub.GetLanguage(), EnumLanguageSetting::Japanese);
    EXPECT_FALSE(DevicePrefs::HasKey("LocalizeSetting"));
}

TEST(LanguageNames, InterfaceLanguagesGoByMemberNameAndOthersAsDigits)
{
    EXPECT_EQ(LanguageNames::Name(EnumLanguageSetting::English), "English");
    EXPECT_EQ(LanguageNames::Name(EnumLanguageSetting::Japanese), "Japanese");
    EXPECT_EQ(LanguageNames::Name(EnumLanguageSetting::Chinese), "Chinese");
    // The value 0 has no name of its own, so its digits serve as the name.
    EXPECT_EQ(LanguageNames::Name(static_cast<EnumLanguageSetting>(0)), "0");
}
