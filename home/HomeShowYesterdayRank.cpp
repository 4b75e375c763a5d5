/*
 * Fetches the daily board by points and, when the player is on it, plays a win sound and opens a
 * popup with the place. ShowRank starts the fetch and returns without waiting. A failed fetch, a
 * screen that has gone or a player who is not on the board ends it silently for the player.
 */
#include "home/HomeShowYesterdayRank.h"

#include <exception>
#include <string>

#include "frame/PopupManager.h"
#include "frame/SoundManager.h"
#include "home/PopupYesterdayRank.h"
#include "home/RankBubbleView.h"
#include "platform/core/Log.h"

void HomeShowYesterdayRank::ShowRank() { ShowRankAsync().Forget(); }

Task<void> HomeShowYesterdayRank::ShowRankAsync()
{
    Handle<HomeShowYesterdayRank> self(this);
    LeaderboardData::ScoreList scores;
    try {
        scores = co_await _leaderboardData.GetLeaderboardData(PeriodType::Daily, ScoreType::Points, BOARD_LENGTH);
    } catch (const std::exception& e) {
        Log::Warning(std::string("The daily rank could not be fetched: ") + e.what());
        co_return;
    }
    // Its screen may have gone meanwhile; the popup belongs to it.
    if (!self || !scores) {
        co_return;
    }
    const int index = RankBubbleView::IndexOfPlayer(*scores);
    if (index < 0) {
        co_return;
    }
    if (auto* sound = SoundManager::Instance()) {
        sound->Play(sound->sfxAudio.Get(), SoundManager::GetAudio(WIN_SOUND));
    }
    if (auto* popup =
            PopupManager::Show<PopupYesterdayRank>(PopupYesterdayRank::TEMPLATE_NAME, PopupManager::POPUP_FOLDER)) {
        // The index counts from 0 and the place from 1, so index 0 shows as 1.
        popup->SetRank(index + 1);
    }
}
