/*
 * Checks how the current language is chosen, how texts are looked up in it and how observers hear
 * of a change. The manager loads the table on first use and answers from memory afterwards.
 * ChangeSetting stores the new language, reloads the table and then tells the observers, in that
 * order, and some tests make one of these steps fail to see what the earlier ones left behind. A
 * lookup by enum lets a load error through to the caller, while a lookup by string logs it and
 * answers "error: no id".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TextTableFixture.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeManager.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/LogCapture.h"

using ::testing::HasSubstr;

namespace {

// The three OK texts differ, so a single lookup tells which column was loaded.
const std::string TABLE = "id\tname\ten\tja\tzh\n"
                          "70\tLABEL_NICKNAME_ANONYMOUS\tAnonymous\tTokumei\tNiming\n"
                          "92\tLABEL_NO_INTERNET\tNo internet\tOffline desu\tMei you wangluo\n"
                          "142\tOK\tOK\tOK-jp\tOK-cn\n";

// Records the text that it reads during the notice, which shows whether the new table was already
// in place. The hook runs last, so a call still counts when the hook throws or removes an
// observer.
class CountingObserver : public ILocalizeObserver {
public:
    void OnUpdateLanguageSetting() override
    {
        ++calls;
        seen.push_back(LocalizeManager::GetText(EnumLocalizeName::LABEL_NO_INTERNET));
        if (onUpdate) {
            onUpdate();
        }
    }
    int calls = 0;
    std::vector<std::string> seen;
    std::function<void()> onUpdate;
};

class LocalizeManagerTest : public TextTableFixture {
protected:
    void SetUp() override
    {
        TextTableFixture::SetUp();
        // This writes the file without calling the manager, so a test can still change the locale,
        // the preferences or the table before the first load.
        WriteTable(TABLE);
    }
};

} // namespace

TEST_F(LocalizeManagerTest, FirstUseLoadsOnceAndLaterTextsNeedNoFile)
{
    // No language is stored, so the system's one is used: ja_JP gives Japanese.
    SetSystemLocale("ja_JP.UTF-8");
    EXPECT_EQ(LocalizeManager::GetNowSetting(), EnumLanguageSetting::Japanese);
    // From here on a text can come only from memory.
    RemoveTable();
    EXPECT_EQ(LocalizeManager::GetText(EnumLocalizeName::LABEL_NO_INTERNET), "Offline desu");
    EXPECT_EQ(LocalizeManager::GetSetting(), EnumLanguageSetting::Japanese);

    // Reloading makes the check look at what was stored: a language taken from the system is used
    // but not saved.
    DevicePrefs::Reload();
    EXPECT_FALSE(DevicePrefs::HasKey("LocalizeSetting"));
}

TEST_F(LocalizeManagerTest, LookupByNameAcceptsAnyCaseSpacesAndDigits)
{
    const std::string expected = LocalizeManager::GetText(EnumLocalizeName::LABEL_NO_INTERNET);
    ASSERT_EQ(expected, "No internet");
    // Letter case and white space at the ends are ignored, and digits are read as a number, so
    // 0092 is 92.
    for (const char* name : {"LABEL_NO_INTERNET", "label_no_internet", "Label_No_Internet", " \tlabel_no_internet\r\n",
             "92", " 92 ", "0092"}) {
        EXPECT_EQ(LocalizeManager::GetText(std::string_view(name)), expected) << '"' << name << '"';
    }
    EXPECT_EQ(LocalizeManager::GetText("ok"), "OK");
}

TEST_F(LocalizeManagerTest, EveryFailedLookupAnswersNoId)
{
    // White space inside a name is not skipped, a sign is not accepted, and part of a name is no
    // match. The long run of nines must be refused rather than overflow into some other id.
    // HOME_HEADER_1 is a member of the enum but has no row in this table.
    for (const char* name : {"", "   ", "NO_SUCH_TEXT", "LABEL_NO", "LABEL NO INTERNET", "+92", "-92", "92a", "9 2",
             "120", "999", "99999999999999999999", "HOME_HEADER_1"}) {
        EXPECT_EQ(LocalizeManager::GetText(std::string_view(name)), "error: no id") << '"' << name << '"';
    }
    EXPECT_EQ(LocalizeManager::GetText(EnumLocalizeName::HOME_HEADER_1), "error: no id");
    EXPECT_EQ(LocalizeManager::GetText(static_cast<EnumLocalizeName>(120)), "error: no id");
}

TEST_F(LocalizeManagerTest, ChangingTheLanguageStoresItReloadsAndTellsEveryObserver)
{
    CountingObserver a, b, removed;
    LocalizeManager::AddObserver(a);
    LocalizeManager::AddObserver(a); // once only
    LocalizeManager::AddObserver(b);
    LocalizeManager::AddObserver(removed);
    LocalizeManager::RemoveObserver(removed);
    LocalizeManager::RemoveObserver(removed); // absent: nothing happens

    LocalizeManager::ChangeSetting(EnumLanguageSetting::Chinese);
    EXPECT_EQ(LocalizeManager::GetNowSetting(), EnumLanguageSetting::Chinese);
    // Chinese is stored as its enum value, 3.
    EXPECT_EQ(DevicePrefs::GetInt("LocalizeSetting"), 3);
    // There is one entry although a was added twice, and it is already Chinese: the table is
    // reloaded before the observers are told.
    EXPECT_EQ(a.seen, std::vector<std::string>{"Mei you wangluo"});
    EXPECT_EQ(b.seen, std::vector<std::string>{"Mei you wangluo"});
    EXPECT_EQ(removed.calls, 0);

    // The same language again still rereads the table and tells everyone.
    WriteTable("id\tname\ten\tja\tzh\n92\tLABEL_NO_INTERNET\ten\tja\tzh, edited\n");
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Chinese);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 2);
    EXPECT_EQ(a.seen.back(), "zh, edited");
    // The edited table has no OK row. A reload replaces the texts rather than merging them, so the
    // old OK-cn is gone.
    EXPECT_EQ(LocalizeManager::GetText("OK"), "error: no id");
}

TEST_F(LocalizeManagerTest, AnInstalledSourceFixesTheLanguageWithoutNotice)
{
    CountingObserver observer;
    LocalizeManager::AddObserver(observer);
    auto stub = std::make_shared<LanguageSettingStub>(EnumLanguageSetting::Japanese);
    // Installing a source switches the texts but does not count as a language change, so the
    // observer hears nothing.
    LocalizeManager::SetNowSetting(stub);
    EXPECT_EQ(LocalizeManager::GetText(EnumLocalizeName::OK), "OK-jp");
    EXPECT_EQ(observer.calls, 0);

    LocalizeManager::ChangeSetting(EnumLanguageSetting::English);
    // The installed source takes the new language in place of the preferences, which stay without
    // the key.
    EXPECT_EQ(stub->GetLanguage(), EnumLanguageSetting::English);
    EXPECT_EQ(LocalizeManager::GetText(EnumLocalizeName::OK), "OK");
    EXPECT_FALSE(DevicePrefs::HasKey("LocalizeSetting"));

    // A refused null leaves the earlier source and its language in place.
    EXPECT_THROW(LocalizeManager::SetNowSetting(nullptr), std::invalid_argument);
    EXPECT_EQ(LocalizeManager::GetNowSetting(), EnumLanguageSetting::English);
}

TEST_F(LocalizeManagerTest, AStoredLanguageWithoutAMemberReadsEnglish)
{
    // The number is kept as stored; just the choice of column falls back to English.
    DevicePrefs::SetInt("LocalizeSetting", 9);
    EXPECT_EQ(static_cast<int>(LocalizeManager::GetNowSetting()), 9);
    EXPECT_EQ(LocalizeManager::GetText(EnumLocalizeName::OK), "OK");
}

TEST_F(LocalizeManagerTest, AFailedFirstLoadReachesTheCallerAndIsTriedAgain)
{
    WriteTable("id\tname\ten\tja\tzh\n70\tA\ta\n\n");
    EXPECT_THAT([] { LocalizeManager::GetText(EnumLocalizeName::OK); },
        ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("line 3")));
    EXPECT_THROW(LocalizeManager::GetNowSetting(), std::runtime_error);
    {
        // The string lookup answers instead of throwing, so the cause shows in the log. The
        // capture has a block of its own to count the errors of this lookup alone.
        LogCapture log;
        EXPECT_EQ(LocalizeManager::GetText("OK"), "error: no id");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("line 3"));
    }

    WriteTable(TABLE);
    EXPECT_EQ(LocalizeManager::GetText("OK"), "OK");
}

TEST_F(LocalizeManagerTest, AFailedReloadLeavesNoStaleTextsAndTellsNoObserver)
{
    CountingObserver observer;
    LocalizeManager::AddObserver(observer);
    // Loads English first, so that there are old texts that could survive the failure.
    ASSERT_EQ(LocalizeManager::GetText(EnumLocalizeName::OK), "OK");

    RemoveTable();
    EXPECT_THAT([] { LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese); },
        ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("missing")));
    EXPECT_EQ(observer.calls, 0);
    // The language is stored before the reload, so it is Japanese, 2, although the call threw.
    EXPECT_EQ(DevicePrefs::GetInt("LocalizeSetting"), 2);
    LogCapture log;
    // Had the old texts been kept, this would answer OK.
    EXPECT_EQ(LocalizeManager::GetText("OK"), "error: no id");

    WriteTable(TABLE);
    // This lookup loads again, in the language that was stored, without another ChangeSetting.
    EXPECT_EQ(LocalizeManager::GetText(EnumLocalizeName::OK), "OK-jp");
}

TEST_F(LocalizeManagerTest, AFailingObserverStopsTheNoticeAndReachesTheCaller)
{
    CountingObserver failing;
    failing.onUpdate = [] { throw std::runtime_error("observer failed"); };
    LocalizeManager::AddObserver(failing);
    EXPECT_THAT([] { LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese); },
        ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("observer failed")));
    // The language and the texts had changed before the observer threw, and they are not rolled
    // back.
    EXPECT_EQ(LocalizeManager::GetText(EnumLocalizeName::OK), "OK-jp");
}

TEST_F(LocalizeManagerTest, AnObserverThatLeavesAnotherDuringTheNoticeIsSafe)
{
    CountingObserver first, second;
    // Each hook removes the other observer, so the set of observers changes while the manager is
    // going through it. The one not yet told must be passed over.
    first.onUpdate = [&] { LocalizeManager::RemoveObserver(second); };
    second.onUpdate = [&] { LocalizeManager::RemoveObserver(first); };
    LocalizeManager::AddObserver(first);
    LocalizeManager::AddObserver(second);
    LocalizeManager::ChangeSetting(EnumLanguageSetting::English);
    // Whichever goes first takes the other out before its turn.
    EXPECT_EQ(first.calls + second.calls, 1);
}
