/*
 * Boots the app in one interface language per case, with a seeded daily leaderboard, and takes
 * three pictures in one run: the home pieces, the goal's info panel and the daily rank popup. Each
 * picture is checked together with the live scene: text is read from the objects, while colours
 * are looked for in the pixels. The picture names end in the language code, which keeps the
 * languages' shots apart.
 */
#include "tests/home/HomeApp.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "frame/ScreenManager.h"
#include "home/HomeShowYesterdayRank.h"
#include "localisation/EnumLanguageSetting.h"
#include "tests/support/ShotCheck.h"

using nlohmann::json;

namespace {

// Pictures for review, in each interface language: the goal with its bubble and the
// leaderboard button with a place, the goal's info panel, and the daily rank popup.
class HomePiecesShots : public HomeApp, public testing::WithParamInterface<std::pair<int, const char*>> {};

} // namespace

TEST_P(HomePiecesShots, GoalRankAndPopup)
{
    auto [language, name] = GetParam();
    json board = json::object();
    // Points fall by 100 per place, from 1900 for o1 to 1500 for o5, so me holds 1700 and third
    // place. The id me has to match the DocumentId in UserTable below for the row to be the
    // player's own.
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
    GameObject* screen = ScreenManager::Instance()->CurrentScreen();
    GameObject* leaderboard = PieceOn(screen, "Home/LeaderboardButton", {0, -520});
    app->RunFor(1);
    const Pixels pieces = ShotCheck::Take(*app, std::string("home_pieces_") + name + ".png");
    EXPECT_TRUE(ShotCheck::NotBlank(pieces));
    EXPECT_TRUE(ShotCheck::ReadsInLanguage(*screen));
    for (const char* part : {"Label", "RankBubble/Bubble/Main/Fill", "RankBubble/Bubble/Main/Text"}) {
        EXPECT_TRUE(ShotCheck::ShowsColourOf(pieces, *app->Find(PathOf(leaderboard, part))));
    }

    ASSERT_TRUE(app->Tap(PathOf(goal, "Gauge")));
    app->RunFor(0.5);
    const Pixels info = ShotCheck::Take(*app, std::string("home_goal_info_") + name + ".png");
    EXPECT_TRUE(ShotCheck::ReadsInLanguage(*app->Find(PathOf(goal, "Info"))));
    EXPECT_TRUE(ShotCheck::ShowsColourOf(info, *app->Find(PathOf(goal, "Info/Title"))));

    // ShowRank() is called straight on a component of a fresh object, so the popup needs no other
    // trigger here.
    GameObject::Create("Host")->AddComponent<HomeShowYesterdayRank>()->ShowRank();
    app->RunFor(0.5);
    const Pixels rank = ShotCheck::Take(*app, std::string("home_daily_rank_") + name + ".png");
    const std::string popup = "PopupCanvas/PopupYesterdayRank/Panel";
    ASSERT_TRUE(app->IsActive(popup));
    EXPECT_TRUE(ShotCheck::ReadsInLanguage(*app->Find(popup)));
    // The empty part leaves the path at the panel itself, so its own colour is checked too.
    for (const char* part : {"", "/Title", "/CloseButton/Label"}) {
        EXPECT_TRUE(ShotCheck::ShowsColourOf(rank, *app->Find(popup + part)));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HomePiecesShots,
    testing::Values(std::pair{static_cast<int>(EnumLanguageSetting::English), "en"},
        std::pair{static_cast<int>(EnumLanguageSetting::Japanese), "ja"},
        std::pair{static_cast<int>(EnumLanguageSetting::Chinese), "zh"}),
    [](const auto& info) { return std::string(info.param.second); });
