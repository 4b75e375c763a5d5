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

// A child process that runs a writer, which reports through the pipe it is given.
class Writer {
public:
    template <class F>
    explicit Writer(F write)
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        _pid = ::fork();
        if (_pid == 0) {
            ::close(fds[0]);
            write(fds[1]);
            ::_exit(4);
        }
        ::close(fds[1]);
        _reportFd = fds[0];
    }
    bool Started() const { return _pid > 0; }
    int ReportFd() const { return _reportFd; }
    // Whether the kill is what ended it.
    bool Kill()
    {
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        ::close(_reportFd);
        return WIFSIGNALED(status);
    }

private:
    pid_t _pid = -1;
    int _reportFd = -1;
};

} // namespace

class CrashSafetyTest : public StoreFixture {};

TEST_F(CrashSafetyTest, AKilledWriterLeavesBothFilesWhole)
{
    // The parent only reads the files directly, so it starts no threads that a
    // later fork would copy mid-step.
    const int killAfter[] = {5, 40, 120, 17, 250};
    std::int32_t lastReported = 0;
    for (int target : killAfter) {
        Writer writer(WriteUntilKilled);
        ASSERT_TRUE(writer.Started());
        std::int32_t round = 0;
        for (int seen = 0; seen < target;) {
            ASSERT_EQ(::read(writer.ReportFd(), &round, sizeof round), static_cast<ssize_t>(sizeof round))
                << "the writer died";
            ++seen;
        }
        ASSERT_TRUE(writer.Kill());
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

namespace {

void InsertScores(int count)
{
    for (int i = 0; i < count; ++i) {
        TableScore score;
        score.Score = static_cast<float>(i);
        score.CreatedAtDate = DateTime(2024, 1, 1).AddDays(i % 400);
        SQLiteDefault::db()->Insert(score);
    }
}

// What a program of its own (as an earlier version would) reads from the file.
std::string ReadAlone(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "<no open>";
    }
    auto text = FirstRow(db, sql);
    sqlite3_close(db);
    return text;
}

} // namespace

TEST_F(CrashSafetyTest, EachCloseLeavesTheLogFilesEmptyAndEveryRowInTheDatabase)
{
    const fs::path db = dir / "database" / "main.db";
    const fs::path wal = db.string() + "-wal";
    const fs::path shm = db.string() + "-shm";
    for (int start = 1; start <= 3; ++start) {
        SQLiteDefault::Initialize();
        InsertScores(200);
        ASSERT_GT(fs::file_size(wal), 0u) << "the rows went through the log";
        SQLiteDefault::CloseForTests();
        ASSERT_TRUE(fs::exists(wal) && fs::exists(shm)) << start;
        // An emptied log: the next open reads no frames of this session.
        EXPECT_EQ(fs::file_size(wal), 0u) << start;
    }
    // Nothing lives in the log alone: the database file by itself holds every row.
    const fs::path copy = dir / "copy.db";
    fs::copy_file(db, copy);
    EXPECT_EQ(ReadAlone(copy, "pragma integrity_check"), "ok");
    EXPECT_EQ(ReadAlone(copy, "select count(*) from ScoreTable"), "600");
    EXPECT_EQ(ReadAlone(db, "select count(*) from ScoreTable"), "600");
}

TEST_F(CrashSafetyTest, AWriterKilledBeforeItsCloseLosesNothingItCommittedToTheKeptLog)
{
    const fs::path db = dir / "database" / "main.db";
    const fs::path wal = db.string() + "-wal";
    Writer writer([](int reportFd) {
        try {
            // A session that ends as it should keeps the files; the next one opens on
            // them, commits, and is killed before its close can copy anything back.
            SQLiteDefault::Initialize();
            InsertScores(100);
            SQLiteDefault::CloseForTests();
            SQLiteDefault::Initialize();
            InsertScores(150);
            TableSetting::Update(TableSetting::NLEVEL, "9");
        } catch (...) {
            ::_exit(2);
        }
        char done = 1;
        if (::write(reportFd, &done, 1) == 1) {
            ::pause();
        }
    });
    ASSERT_TRUE(writer.Started());
    char done = 0;
    ASSERT_EQ(::read(writer.ReportFd(), &done, 1), 1) << "the writer died";
    ASSERT_TRUE(writer.Kill());
    ASSERT_GT(fs::file_size(wal), 0u) << "the killed session's rows are still in the log only";

    EXPECT_EQ(Count("ScoreTable"), 250);
    EXPECT_EQ(Setting("nlevel"), "9");
    SQLiteDefault::CloseForTests();
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(ReadAlone(db, "pragma integrity_check"), "ok");
    EXPECT_EQ(ReadAlone(db, "select count(*) from ScoreTable"), "250");
}
