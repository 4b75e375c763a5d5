#include "tests/home/HomeApp.h"

#include <filesystem>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "frame/ScreenManager.h"
#include "home/HomeShowYesterdayRank.h"
#include "localisation/EnumLanguageSetting.h"

using nlohmann::json;

namespace {

std::filesystem::path ShotDir()
{
    auto dir = std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR) / "build" / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

// Pictures for review, in each interface language: the goal with its bubble and the
// leaderboard button with a place, the goal's info panel, and the daily rank popup.
class HomePiecesShots : public HomeApp, public testing::WithParamInterface<std::pair<int, const char*>> {};

} // namespace

TEST_P(HomePiecesShots, GoalRankAndPopup)
{
    auto [language, name] = GetParam();
    json board = json::object();
    for (int i = 1; i <= 5; ++i) {
        const std::string id = i == 3 ? "me" : "o" + std::to_string(i);
        board[id] = {{"Nickname", id}, {"Points", 2000.0 - 100 * i}};
    }
    json seed = {{"prefs", {{"LocalizeSetting", language}}},
        {"store",
            {{"SessionTable", {{{"CreatedAtDate", {{"$date", "today"}}}, {"Session", 7}}}},
                {"UserTable", {{{"Id", 1}, {"DocumentId", "me"}, {"Nickname", "me"}}}}}},
        {"cloud", {{std::string("Leaderboard/Daily/") + TODAY, board}}}};
    Boot(seed.dump());
    GameObject* goal = EnterHome("Home/DailyGoal", {0, -260});
    PieceOn(ScreenManager::Instance()->CurrentScreen(), "Home/LeaderboardButton", {0, -520});
    app->RunFor(1);
    app->Screenshot(ShotDir() / (std::string("home_pieces_") + name + ".png"));

    ASSERT_TRUE(app->Tap(PathOf(goal, "Gauge")));
    app->RunFor(0.5);
    app->Screenshot(ShotDir() / (std::string("home_goal_info_") + name + ".png"));

    GameObject::Create("Host")->AddComponent<HomeShowYesterdayRank>()->ShowRank();
    app->RunFor(0.5);
    app->Screenshot(ShotDir() / (std::string("home_daily_rank_") + name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, HomePiecesShots,
    testing::Values(std::pair{static_cast<int>(EnumLanguageSetting::English), "en"},
        std::pair{static_cast<int>(EnumLanguageSetting::Japanese), "ja"},
        std::pair{static_cast<int>(EnumLanguageSetting::Chinese), "zh"}),
    [](const auto& info) { return std::string(info.param.second); });
