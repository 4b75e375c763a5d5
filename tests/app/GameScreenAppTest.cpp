#include <gtest/gtest.h>

#include <filesystem>

#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/SQLiteDefault.h"
#include "engine/ExamResult.h"
#include "localisation/LocalizeManager.h"
#include "platform/core/EngineTime.h"
#include "session/MainView.h"
#include "session/ResultView.h"
#include "tests/app/GamePlayer.h"

using game::Player;
using game::Seen;

namespace {

std::filesystem::path ShotDir()
{
    auto dir = std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR) / "build" / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

// Pictures for review, in each interface language.
class GameScreenShots : public testing::TestWithParam<std::pair<EnumLanguageSetting, const char*>> {};

TEST_P(GameScreenShots, MidSessionAndPaused)
{
    auto [language, name] = GetParam();
    Player player;
    LocalizeManager::ChangeSetting(language);
    player.Settings(2, 30, "2");
    player.ShowGame();
    for (int i = 0; i < 4; ++i) {
        ASSERT_GE(player.NextTrial().cell, 0);
    }
    player.App().RunFrames(3);
    player.App().Screenshot(ShotDir() / (std::string("game_") + name + ".png"));

    ASSERT_TRUE(player.App().Tap(game::PAUSE));
    player.App().RunFor(0.5);
    ASSERT_TRUE(player.App().IsActive(game::POPUP));
    player.App().Screenshot(ShotDir() / (std::string("pause_") + name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, GameScreenShots,
    testing::Values(std::pair{EnumLanguageSetting::English, "en"}, std::pair{EnumLanguageSetting::Japanese, "ja"},
        std::pair{EnumLanguageSetting::Chinese, "zh"}),
    [](const auto& info) { return std::string(info.param.second); });
