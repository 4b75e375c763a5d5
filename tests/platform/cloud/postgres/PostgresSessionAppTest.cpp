#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/DateTime.h"
#include "data/KeyName.h"
#include "data/PeriodType.h"
#include "data/SQLiteDefault.h"
#include "data/TableKeyValue.h"
#include "data/TableScore.h"
#include "data/TableUser.h"
#include "engine/ExamResult.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "online/ILeaderboardService.h"
#include "online/NServerTime.h"
#include "online/PopupLeaderboardView.h"
#include "platform/core/AppConfig.h"
#include "platform/core/EngineTime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "session/MainViewModel.h"
#include "session/ResultView.h"
#include "tests/app/GamePlayer.h"
#include "tests/support/cloud/PostgresTestServer.h"

namespace {

const std::string RESULT = "ScreenCanvas/ScreenResultView";
const std::string HOME = "ScreenCanvas/ScreenHomeView";
const std::string BOARD = "PopupCanvas/PopUpLeaderboardView";

// The game's backend for one test: configured as a player would configure it.
class PostgresSettings {
public:
    explicit PostgresSettings(const PostgresTestDatabase& database)
    {
        ::setenv("BRIMVALE_CLOUD_BACKEND", "postgres", 1);
        ::setenv("BRIMVALE_CLOUD_POSTGRES_CONNECTION", database.Connection().c_str(), 1);
        ::setenv("BRIMVALE_CLOUD_POSTGRES_TIMEOUT_SECONDS", "3", 1);
        AppConfig::Reload();
    }
    ~PostgresSettings()
    {
        for (const char* name : {"BRIMVALE_CLOUD_BACKEND", "BRIMVALE_CLOUD_POSTGRES_CONNECTION",
                 "BRIMVALE_CLOUD_POSTGRES_TIMEOUT_SECONDS"}) {
            ::unsetenv(name);
        }
        AppConfig::Reload();
    }
};

// The server down from here until End or the scope's end, however the test leaves it,
// so that nothing after it finds the server gone.
class Outage {
public:
    explicit Outage(PostgresTestServer& server) : _server(server) { _server.Crash(); }
    ~Outage()
    {
        try {
            End();
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
        }
    }
    Outage(const Outage&) = delete;
    Outage& operator=(const Outage&) = delete;
    void End()
    {
        if (!_ended) {
            _ended = true;
            _server.Start();
        }
    }

private:
    PostgresTestServer& _server;
    bool _ended = false;
};

// A player past the first-run questions and the nickname, so nothing covers home or the board.
std::string Seed()
{
    nlohmann::json seed;
    seed["store"]["SettingTable"] = {
        {{"Name", "show_help"}, {"Value", "True"}}, {{"Name", "inputted_nickname_done"}, {"Value", "True"}}};
    seed["store"]["KeyValueTable"] = {{{"Key", "remind_notification_status"}, {"Value", "Enabled"}}};
    seed["store"]["UserTable"] = {{{"Id", 1}, {"Nickname", "Rowan"}}};
    return seed.dump();
}

ResultView* Result(HeadlessApp& app)
{
    auto* screen = app.Find(RESULT);
    return screen ? screen->GetComponent<ResultView>() : nullptr;
}

bool OnScreen(const std::string& name)
{
    auto* screen = ScreenManager::Instance()->CurrentScreen();
    return screen && screen->Name() == name;
}

PopupLeaderboardView* Board(HeadlessApp& app)
{
    auto* popup = app.Find(BOARD);
    return popup ? popup->GetComponent<PopupLeaderboardView>() : nullptr;
}

// A period's board as the server holds it, read the way the game reads it.
std::vector<Score> ServerBoard(HeadlessApp& app, PeriodType period)
{
    auto read = ServiceManager::Resolve<ILeaderboardService>()->GetScore(
        period, ScoreType::Points, 30, NServerTime::GetServerDateTime());
    EXPECT_TRUE(app.RunUntil([&] { return read.IsCompleted(); }, 600));
    return read.Result();
}

} // namespace

TEST(PostgresSession, AServerKilledMidSessionStillEndsOnTheResultKeepsTheScoreAndUploadsTheBestAtTheNextBoard)
{
    // A server of its own, since this one is killed.
    PostgresTestServer server;
    PostgresTestDatabase database(server);
    PostgresSettings settings(database);
    game::Player player("20240305", {}, Seed());
    HeadlessApp& app = player.App();
    player.Settings(2, 20, "2");
    // Home checks the server's time, so the game holds a live connection when the server goes.
    ASSERT_TRUE(app.RunUntil([] { return OnScreen("ScreenHomeView"); }, 600));
    app.RunFor(1);

    std::optional<Outage> outage;
    player.ShowGame();
    const double start = EngineTime::Time();
    game::Play(player, 2, 10, true, [&](int trial) {
        if (trial == 5) {
            outage.emplace(server);
        }
    });
    ASSERT_TRUE(outage);
    ASSERT_TRUE(app.RunUntil([&] { return Result(app) && Result(app)->Result(); }, 1200));
    // Ten trials, the finish one interval later, its 1.5 s, and at most the upload's limit.
    EXPECT_LE(EngineTime::Time() - start, 23.5 + MainViewModel::UPLOAD_LIMIT_SECONDS + 0.5);
    const auto result = Result(app)->Result();
    ASSERT_TRUE(result->IsPassed());
    const float points = result->Score().Score();
    ASSERT_GT(points, 0);

    const auto rows = SQLiteDefault::db()->Query<TableScore>("SELECT * FROM ScoreTable");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FLOAT_EQ(rows[0].Score, points);
    EXPECT_EQ(TableKeyValue::Read(KeyName::KeyIsSendLeaderboard, "").Value, "True");
    EXPECT_EQ(TableUser::Read().DocumentId, "") << "no document was made while the server was gone";
    // The gauge waits for today's ranking, which cannot come.
    app.RunFor(MainViewModel::UPLOAD_LIMIT_SECONDS + 1.6);
    EXPECT_GT(Result(app)->GameObject()->Find("SafeArea/Gauge/Fill")->GetComponent<Image>()->FillAmount(), 0);

    ASSERT_TRUE(app.Tap(RESULT + "/SafeArea/HomeButton"));
    ASSERT_TRUE(app.RunUntil([] { return OnScreen("ScreenHomeView"); }, 600));
    app.RunFor(1);
    outage->End();

    ASSERT_TRUE(app.Tap(HOME + "/SafeArea/LeaderboardButton"));
    ASSERT_TRUE(app.RunUntil([&] { return Board(app) && !Board(app)->IsLoading(); }, 2000));
    EXPECT_EQ(TableKeyValue::Read(KeyName::KeyIsSendLeaderboard, "").Value, "False");
    const std::string id = TableUser::Read().DocumentId;
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(Board(app)->currentData);
    ASSERT_EQ(Board(app)->currentData->size(), 1u);
    EXPECT_EQ((*Board(app)->currentData)[0].Id, id);

    const DateTime now = NServerTime::GetServerDateTime();
    for (auto period : {PeriodType::Daily, PeriodType::Weekly, PeriodType::AllTime}) {
        SCOPED_TRACE(EnumToName(period));
        const auto board = ServerBoard(app, period);
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].Id, id);
        EXPECT_EQ(board[0].Nickname, "Rowan");
        // A Sunday's week is the one that starts the next day, which has no best yet.
        const auto best = TableScore::Read(period, now);
        EXPECT_FLOAT_EQ(board[0].Points, best ? best->Score : 0);
        if (period != PeriodType::Weekly) {
            EXPECT_FLOAT_EQ(board[0].Points, points);
        }
    }
}
