/*
 * Checks the JSON seed that fills preferences, SQLite tables and cloud documents before the app
 * starts, first in-process and then through the program's --seed flag. A good seed is read back
 * through the classes that own each store. A bad one must throw, with the file and the faulty
 * entry in the message, and must write nothing. All three stores lie under the persistent data
 * path, so a test that applies seeds itself points that path at a fresh directory each time.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/DataSeed.h"
#include "data/DateTime.h"
#include "data/SQLiteConnection.h"
#include "data/SQLiteDefault.h"
#include "data/TableSetting.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/IDocumentBackend.h"
#include "platform/core/Paths.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace {

// Beside plain values it uses two markers: $date for a date in a table cell and $timestamp for a
// time in a document. Their words differ: "today" is good for a date but is refused as a
// timestamp, which takes "now".
const char* SEED = R"({
    "prefs": {"LocalizeSetting": 2, "daily_rank_score_2026-12-26": 120, "volume": 0.25, "seen": true, "name": "Ada"},
    "store": {
        "SettingTable": [{"Name": "nlevel", "Value": "4"}, {"Name": "enable_sfx", "Value": false}],
        "SessionTable": [{"CreatedAtDate": {"$date": "today"}, "Session": 7}]
    },
    "cloud": {
        "daily/2026-12-27/scores": {
            "rival": {"nickname": "Bo", "points": 300, "ratio": 0.5, "at": {"$timestamp": "2026-12-27 08:00:00"}},
            "other": {"nickname": "Cy", "points": 150, "extra": {"level": 3}, "at": {"$timestamp": "now"}}
        }
    }
})";

TEST(DataSeed, ABootedAppSeesWhatWasSeeded)
{
    HeadlessApp app(SEED, {});

    EXPECT_EQ(DevicePrefs::GetInt("LocalizeSetting"), 2);
    EXPECT_EQ(DevicePrefs::GetInt("daily_rank_score_2026-12-26"), 120);
    EXPECT_FLOAT_EQ(DevicePrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(DevicePrefs::GetInt("seen"), 1);
    EXPECT_EQ(DevicePrefs::GetString("name"), "Ada");

    // The seed wins over the defaults a fresh store writes.
    EXPECT_EQ(TableSetting::Read(TableSetting::NLEVEL, "1").Value, "4");
    // A JSON false is stored as the text "False". The fallback passed here is "True", so a missing
    // row could not pass for the seeded one.
    EXPECT_EQ(TableSetting::Read(TableSetting::ENABLE_SFX, "True").Value, "False");
    // The row is found only if "today" was stored in the same form as the query's parameter:
    // today's date without a time of day.
    EXPECT_EQ(SQLiteDefault::db()->ExecuteScalar(
                  "select Session from SessionTable where CreatedAtDate = ?", {DateTime::Now().Date()}),
        7);

    auto backend = DocumentDatabase::CreateConfiguredBackend();
    auto rival = backend->Get("daily/2026-12-27/scores", "rival");
    ASSERT_TRUE(rival);
    EXPECT_EQ(rival->at("points").AsInteger(), 300);
    EXPECT_DOUBLE_EQ(rival->at("ratio").AsDouble(), 0.5);
    EXPECT_EQ(rival->at("at").AsTimestamp().Seconds(), DateTime(2026, 12, 27, 8).ToUnixTimeUtc());
    auto other = backend->Get("daily/2026-12-27/scores", "other");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->at("extra").AsMap().at("level").AsInteger(), 3);
    // "now" depends on when the test runs, so only the type can be checked.
    EXPECT_EQ(other->at("at").Type(), DocumentValueType::Timestamp);
    EXPECT_EQ(backend->QueryDescending("daily/2026-12-27/scores", "points", 10).size(), 2u);
}

TEST(DataSeed, AMistakeNamesTheFileAndTheEntryAndSeedsNoRows)
{
    struct Case {
        const char* seed;
        const char* says;
    };
    // The expected texts show how an entry is named: prefs.key, store.table[row].column and
    // cloud.collection.document.field, with rows counted from zero, so SettingTable[1] is the
    // second row. The large numbers each pass a different limit: 9999999999 a 32-bit integer,
    // 18446744073709551615 a signed 64-bit one and 1e300 a float, while 1e400 is too big even for
    // a double and already fails as JSON.
    const Case cases[] = {
        {"[1]", "expected an object"},
        {R"({"rows": {}})", "rows: unknown part"},
        {R"({"prefs": {"x": [1]}})", "prefs.x"},
        {R"({"prefs": {"x": 9999999999}})", "prefs.x: a whole number out of range"},
        {R"({"store": {"NoTable": [{"a": 1}]}})", "store.NoTable: main.db has no such table"},
        {R"({"store": {"SettingTable; drop table ScoreTable": [{"Name": "x"}]}})", "no such table"},
        {R"({"store": {"SettingTable": [{"Name": "nlevel", "Value": "9"}, {"Nope": 1}]}})",
            "store.SettingTable[1].Nope: the table has no such column"},
        {R"({"store": {"SettingTable": [{"Name": "nlevel", "Value": {"$date": "someday"}}]}})",
            "store.SettingTable[0].Value"},
        {R"({"cloud": {"scores": {"a/b": {"x": 1}}}})", "cloud.scores.a/b"},
        {R"({"cloud": {"scores": {"a": {"x": [1, 2]}}}})", "cloud.scores.a.x"},
        {R"({"cloud": {"scores": {"a": {"at": {"$timestamp": "today"}}}}})", "cloud.scores.a.at"},
        {R"({"prefs": {"x": 1e400}})", "not valid JSON"},
        {R"({"prefs": {"x": 1e300}})", "prefs.x: a number out of range"},
        {R"({"store": {"SessionTable": [{"Session": 18446744073709551615}]}})",
            "store.SessionTable[0].Session: a whole number out of range"},
        {R"({"cloud": {"scores": {"a": {"points": 18446744073709551615}}}})", "cloud.scores.a.points"},
        {R"({"store": {"SessionTable": [{"CreatedAtDate": {"$date": "today+999999999999"}}]}})",
            "store.SessionTable[0].CreatedAtDate"},
        {R"({"store": {"SessionTable": [{"CreatedAtDate": {"$date": "today-99999999"}}]}})",
            "store.SessionTable[0].CreatedAtDate"},
        {R"({"store": {"sqlite_sequence": [{"name": "ScoreTable", "seq": 1}]}})",
            "store.sqlite_sequence: the tables of SQLite itself are not seeded"},
        {R"({"store": {"ScoreTable": [{"Id": "one"}]}})", "store.ScoreTable[0].Id: the row's id is a whole number"},
        {R"({"store": {"SettingTable": [{"Name": null, "Value": "1"}]}})", "store.SettingTable[0].Name"},
    };
    for (const auto& c : cases) {
        TempDir data;
        Paths::SetPersistentDataPath(data.Path());
        // Caught by hand and not with EXPECT_THROW, because the message has to be searched for
        // both the file name and the entry.
        try {
            DataSeed::Parse(c.seed, "seed.json").Apply();
            ADD_FAILURE() << "seeded: " << c.seed;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("seed.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
        // The connection is shared and stays open between calls, so it is closed before this
        // directory goes away and the next case opens its own.
        SQLiteDefault::CloseForTests();
    }
    // The half-good rows of the case above left nothing behind, and the table stands.
    TempDir data;
    Paths::SetPersistentDataPath(data.Path());
    EXPECT_THROW(
        DataSeed::Parse(R"({"store": {"SettingTable": [{"Name": "nlevel", "Value": "9"}, {"Nope": 1}]}})", "seed.json")
            .Apply(),
        std::runtime_error);
    // Without this the value could come from the cache and say nothing about what is in the
    // database.
    TableSetting::ClearCache();
    EXPECT_NE(TableSetting::Read(TableSetting::NLEVEL, "1").Value, "9");
    // One of the seeds above has a drop statement inside a table name; such a name must only ever
    // be looked up, never run.
    EXPECT_EQ(SQLiteDefault::db()->ExecuteScalar("select count(*) from sqlite_master where name = 'ScoreTable'"), 1);
}

TEST(DataSeed, ASeedRefusedAnywhereWritesNothingAtAll)
{
    // The loop opens 100000 objects, and as many braces close them, with three more for the outer
    // ones. The text is therefore well formed, and only its depth can get it refused.
    std::string nested = R"({"cloud": {"scores": {"a": )";
    for (int i = 0; i < 100000; ++i) {
        nested += R"({"x": )";
    }
    nested += "1" + std::string(100000, '}') + "}}}";
    // The first two seeds pair good prefs and cloud parts with a bad store entry, so they pass
    // only if every part is checked before the first one is written.
    const std::string cases[] = {
        R"({"prefs": {"name": "Ada"}, "cloud": {"scores": {"a": {"points": 1}}},
            "store": {"SettingTable": [{"Name": "nlevel", "Value": "9"}], "sqlite_sequence": [{"seq": 1}]}})",
        R"({"prefs": {"name": "Ada"}, "cloud": {"scores": {"a": {"points": 1}}},
            "store": {"SessionTable": [{"CreatedAtDate": {"$date": "today+999999999999"}}]}})",
        nested,
    };
    for (const auto& seed : cases) {
        TempDir data;
        Paths::SetPersistentDataPath(data.Path());
        // Only the start is printed, as the nested seed is about 700000 characters long.
        EXPECT_THROW(DataSeed::Parse(seed, "seed.json").Apply(), std::runtime_error) << seed.substr(0, 60);
        // The files themselves must be absent: even an empty database would show that writing had
        // begun.
        EXPECT_FALSE(std::filesystem::exists(DevicePrefs::FilePath()));
        EXPECT_FALSE(std::filesystem::exists(data.Path() / "cloud"));
        EXPECT_FALSE(std::filesystem::exists(data.Path() / "database"));
    }
}

TEST(DataSeed, TheProgramTakesASeedFromTheCommandLine)
{
    TempDir dir;
    std::ofstream(dir / "seed.json") << R"({"store": {"SettingTable": [{"Name": "nlevel", "Value": "5"}]}})";
    std::ofstream(dir / "bad.json") << R"({"store": {"Nowhere": []}})";
    // The program is expected one directory above the running test binary: a test in build/tests
    // looks for build/brimvale.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "brimvale";
    // Runs the program through the shell and returns its exit code with all it wrote to the error
    // stream. Every run uses the same data directory and overwrites err.txt.
    auto run = [&](const std::string& seed) {
        const std::string command = program.string() + " --headless --run-for 0.1 --data-dir " +
            (dir / "data").string() + " --seed " + (dir / seed).string() + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "err.txt");
        return std::make_pair(WEXITSTATUS(status), std::string((std::istreambuf_iterator<char>(in)), {}));
    };
    auto [good, goodErr] = run("seed.json");
    EXPECT_EQ(good, 0) << goodErr;
    SQLiteConnection db(dir / "data" / "database" / "main.db");
    // The value is stored as text, hence the cast before it is compared with a number.
    EXPECT_EQ(db.ExecuteScalar("select cast(Value as integer) from SettingTable where Name = 'nlevel'"), 5);

    auto [bad, badErr] = run("bad.json");
    EXPECT_NE(bad, 0);
    EXPECT_NE(badErr.find("bad.json: store.Nowhere"), std::string::npos) << badErr;

    // Nesting far beyond any real seed is refused, naming the file, and nothing crashes.
    std::ofstream(dir / "deep.json") << R"({"cloud": {"scores": {"a": {"x": )" << std::string(100000, '[')
                                     << std::string(100000, ']') << "}}}}";
    // The good run has left its data here; with that removed, whatever is found afterwards comes
    // from the deep seed.
    std::filesystem::remove_all(dir / "data");
    auto [deep, deepErr] = run("deep.json");
    // Exactly 1, not just any failure: a shell reports a program killed by a signal as 128 plus
    // the signal's number, such as 139 for a segmentation fault, and that must not pass for an
    // orderly refusal.
    EXPECT_EQ(deep, 1);
    EXPECT_NE(deepErr.find("deep.json: not valid JSON: nested deeper than"), std::string::npos) << deepErr;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "cloud"));
}

} // namespace
