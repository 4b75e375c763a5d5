#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/TableScore.h"
#include "platform/core/Resources.h"
#include "tests/data/StoreFixture.h"

namespace fs = std::filesystem;

namespace {

// Writes through the store and the preferences until killed, reporting each
// finished round through the pipe.
[[noreturn]] void WriteUntilKilled(int reportFd)
{
    try {
        SQLiteDefault::Initialize();
        for (std::int32_t i = 1;; ++i) {
            TableSetting::Update(TableSetting::NLEVEL, std::to_string(i));
            TableScore score;
            score.Score = static_cast<float>(i);
            score.CreatedAtDate = DateTime(2024, 1, 1).AddDays(i % 400);
            SQLiteDefault::db()->Insert(score);
            DevicePrefs::SetInt("round", i);
            DevicePrefs::SetString("padding", std::string(static_cast<std::size_t>(i % 97) * 50, 'p'));
            if (::write(reportFd, &i, sizeof i) != sizeof i) {
                ::_exit(3);
            }
        }
    } catch (...) {
        ::_exit(2);
    }
}

std::string FirstRow(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    std::string text = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        auto* value = sqlite3_column_text(statement, 0);
        text = value ? reinterpret_cast<const char*>(value) : "";
    }
    sqlite3_finalize(statement);
    return text;
}

} // namespace

class CrashSafetyTest : public StoreFixture {};

TEST_F(CrashSafetyTest, AKilledWriterLeavesBothFilesWhole)
{
    // The parent only reads the files directly, so it starts no threads that a
    // later fork would copy mid-step.
    const int killAfter[] = {5, 40, 120, 17, 250};
    std::int32_t lastReported = 0;
    for (int target : killAfter) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteUntilKilled(fds[1]);
        }
        ::close(fds[1]);
        std::int32_t round = 0;
        for (int seen = 0; seen < target;) {
            ASSERT_EQ(::read(fds[0], &round, sizeof round), static_cast<ssize_t>(sizeof round)) << "the writer died";
            ++seen;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        lastReported = round;

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "database" / "main.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(FirstRow(db, "pragma integrity_check"), "ok");
        // Everything reported as done is there.
        EXPECT_GE(std::stoi(FirstRow(db, "select Value from SettingTable where Name='nlevel'")), lastReported);
        EXPECT_GE(std::stoll(FirstRow(db, "select count(*) from ScoreTable")), lastReported);
        EXPECT_EQ(FirstRow(db, "select Value from SettingTable where Name='additional_counter'"), "7");
        sqlite3_close(db);

        auto prefs = nlohmann::json::parse(Resources::ReadFile(dir / "prefs.json"));
        ASSERT_TRUE(prefs.is_object());
        EXPECT_GE(prefs["round"].get<int>(), lastReported);
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}
