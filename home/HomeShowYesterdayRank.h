#pragma once

#include "online/LeaderboardData.h"
#include "platform/core/Task.h"
#include "platform/scene/Component.h"

// Shows the player's place on the daily board by points in a popup. Nothing in the
// game asks it to yet.
class HomeShowYesterdayRank : public Component {
public:
    static constexpr int BOARD_LENGTH = 30;
    static constexpr const char* WIN_SOUND = "Result_Win";

    void ShowRank();

private:
    Task<void> ShowRankAsync();

    LeaderboardData _leaderboardData;
};
