/*
 * Runs TableSetting and TableKeyValue against a real store to pin down how their in-memory cache,
 * the stored rows and the text conversions relate. Read answers from the cache once a name is
 * known, while the fixture's Setting and KeyValue query the table itself, so comparing the two
 * shows which side a write reached. Later tests cover typed values, a comma locale and a worker
 * thread that writes while the main thread reads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "data/LanguageEnumNames.h"
#include "tests/data/StoreFixture.h"

class TableSettingTest : public StoreFixture {
protected:
    // Opens the store before each test body, since the tests query it directly.
    void SetUp() override { SQLiteDefault::Initialize(); }
};

TEST_F(TableSettingTest, TheFirstReadOfAMissingRowFixesItsDefaultForTheProcess)
{
    SQLiteDefault::db()->Execute("delete from SettingTable where Name='nlevel'");
    EXPECT_EQ(TableSetting::Read("nlevel", "2").Value, "2");
    // The first call cached "2" for the missing row, so this call's own default is ignored.
    EXPECT_EQ(TableSetting::Read("nlevel", "").Value, "2");
    EXPECT_EQ(TableSetting::Read("nlevel", "").Name, "nlevel");
    EXPECT_EQ(Setting("nlevel"), "<none>"); // a default is never stored
}

TEST_F(TableSettingTest, ReadsAreCachedAndUpdatesKeepTheCacheCurrent)
{
    EXPECT_EQ(TableSetting::Read("duration", "").Value, "30");
    // Raw SQL goes round the cache: the row now holds 99 while Read still gives 30.
    SQLiteDefault::db()->Execute("update SettingTable set Value='99' where Name='duration'");
    EXPECT_EQ(TableSetting::Read("duration", "").Value, "30"); // answered from memory

    TableSetting::Update("duration", "60"); // cached before
    TableSetting::Update("nlevel", "3"); // never read before
    EXPECT_EQ(TableSetting::Read("duration", "").Value, "60");
    EXPECT_EQ(TableSetting::Read("nlevel", "").Value, "3");
    EXPECT_EQ(Setting("duration"), "60");
    EXPECT_EQ(Setting("nlevel"), "3");
}

TEST_F(TableSettingTest, UpdatingANameWithoutARowStoresNothing)
{
    const auto rows = Count("SettingTable");
    // This read puts "read_before" in the cache with no row behind it. The update then changes
    // only the cached entry, so "b" is seen until the restart. "never_read" has neither entry nor
    // row, so its update leaves no trace and the later read takes the default "x".
    EXPECT_EQ(TableSetting::Read("read_before", "a").Value, "a");
    TableSetting::Update("read_before", "b");
    TableSetting::Update("never_read", "b");
    EXPECT_EQ(Count("SettingTable"), rows);
    EXPECT_EQ(TableSetting::Read("read_before", "x").Value, "b");
    EXPECT_EQ(TableSetting::Read("never_read", "x").Value, "x");
    // Drops the cached "b"; with no row stored, the next read starts again from its default.
    Restart();
    EXPECT_EQ(TableSetting::Read("read_before", "a").Value, "a");
}

TEST_F(TableSettingTest, TypedReadsConvertOrGiveZero)
{
    auto value = [](const char* text) { return TableSetting{"n", text}; };
    EXPECT_FLOAT_EQ(value("0.5").ChangeTypeValue<float>(), 0.5f);
    EXPECT_FLOAT_EQ(value("abc").ChangeTypeValue<float>(), 0.0f);
    EXPECT_DOUBLE_EQ(value("2.0").ChangeTypeValue<double>(), 2.0);
    EXPECT_TRUE(value("true").ChangeTypeValue<bool>());
    EXPECT_FALSE(value("").ChangeTypeValue<bool>());
    // The integer reading accepts no decimal point, so "2.0" gives 0 and not 2. Well-formed digits
    // that do not fit an int throw instead of giving zero.
    EXPECT_EQ(value("2.0").ChangeTypeValue<int>(), 0);
    EXPECT_EQ(value("7").ChangeTypeValue<int>(), 7);
    EXPECT_THROW(value("99999999999").ChangeTypeValue<int>(), std::out_of_range);

    EXPECT_EQ(TableSetting::Read(TableSetting::LANGUAGE, "").CastEnum<Language>(), Language::En);
    // Unlike the number and bool conversions, an enum cast has no fallback value: wrong case or
    // empty text throws.
    EXPECT_THROW(value("en").CastEnum<Language>(), std::invalid_argument);
    EXPECT_THROW(value("").CastEnum<Language>(), std::invalid_argument);
}

TEST_F(TableSettingTest, KeyValuesUseTheirKeyTextAndWriteObjectsAsText)
{
    EXPECT_EQ(TableKeyValue::Read(KeyName::KeyIsSendLeaderboard, "").Value, "False");
    EXPECT_EQ(TableKeyValue::Read(KeyName::ResultCount, "").ChangeTypeValue<int>(), 1);
    // The value's type decides the text: a bool becomes "True", an int its digits and an enum its
    // member name.
    TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, true);
    TableKeyValue::Update(KeyName::ResultCount, 12);
    TableKeyValue::Update(KeyName::RemindNotificationHomeFirst, "True");
    TableKeyValue::Update(KeyName::None, KeyName::Complete1);
    EXPECT_EQ(KeyValue(KeyName::KeyIsSendLeaderboard), "True");
    EXPECT_EQ(KeyValue(KeyName::ResultCount), "12");
    EXPECT_EQ(KeyValue(KeyName::RemindNotificationHomeFirst), "True");
    EXPECT_EQ(KeyValue(KeyName::None), "Complete1");
    // The text key and the KeyName reach the same entry, so the update made through the enum is
    // visible here.
    EXPECT_EQ(TableKeyValue::Read("key_is_send_leaderboard", "").Value, "True");
    EXPECT_EQ(TableKeyValue::Read(KeyName::ResultCount, "").ChangeTypeValue<int>(), 12);
}

TEST_F(TableSettingTest, NumbersReadTheSameUnderACommaLocale)
{
    // This call changes nothing if the system lacks the locale. The facet below gives C++ streams
    // a decimal comma either way.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct CommaNumbers : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale owns the facet and deletes it, so there is no matching delete here.
    std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    TableSetting::Update(TableSetting::SFX_VOLUME, ValueText::FromFloat(0.25f));
    EXPECT_EQ(Setting(TableSetting::SFX_VOLUME), "0.25");
    EXPECT_FLOAT_EQ(TableSetting::Read(TableSetting::SFX_VOLUME, "1").ChangeTypeValue<float>(), 0.25f);
    EXPECT_DOUBLE_EQ(TableSetting::Read(TableSetting::INTERVAL, "").ChangeTypeValue<double>(), 2.0);
    // Both locales are process-wide and would otherwise carry over into later tests.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

TEST_F(TableSettingTest, WorkerWritesNeverMeetMainThreadReadsHalfway)
{
    // The settings screens write from a worker while the game reads. Long values
    // make a torn copy likely if the two ever overlap.
    const std::string a(4000, 'a');
    const std::string b(1000, 'b');
    // Seeds the row and the cache, so that even a read made before the worker's first write sees
    // one of the two expected values.
    TableSetting::Update(TableSetting::DURATION, a);
    ASSERT_EQ(TableSetting::Read(TableSetting::DURATION, "").Value, a);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 3000; ++i) {
            // Odd passes write "2.5" and b, even ones "3" and a. The last pass is 2999, which is
            // odd, so the final checks expect "2.5" and b.
            TableSetting::Update(TableSetting::INTERVAL, i % 2 ? "2.5" : "3");
            TableSetting::Update(TableSetting::DURATION, i % 2 ? b : a);
        }
        done = true;
    });
    int reads = 0;
    // Keeps reading until the worker has finished and at least 3000 rounds are done, so a fast
    // worker does not cut the reads short.
    while (!done || reads < 3000) {
        // New names grow the cache while the worker replaces values in it.
        TableSetting::Read("unseen_" + std::to_string(reads), "d");
        auto interval = TableSetting::Read(TableSetting::INTERVAL, "").Value;
        auto duration = TableSetting::Read(TableSetting::DURATION, "").Value;
        // "2.0" is the value from before the worker's first write; the other two are the worker's
        // own.
        ASSERT_TRUE(interval == "2.0" || interval == "2.5" || interval == "3") << interval;
        ASSERT_TRUE(duration == a || duration == b) << "a torn value of " << duration.size() << " characters";
        ++reads;
    }
    worker.join();
    EXPECT_EQ(TableSetting::Read(TableSetting::INTERVAL, "").Value, "2.5");
    EXPECT_EQ(Setting(TableSetting::INTERVAL), "2.5");
    EXPECT_EQ(Setting(TableSetting::DURATION), b);
}
