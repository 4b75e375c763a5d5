#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/DateTime.h"
#include "platform/core/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class ILeaderboardService;

// After a session: when the player stands in today's top 30 by points with more
// rounded points than already announced today, offers the daily leaderboard through
// the rank popup. The callback runs once the check is done, or once the popup has
// been dealt with.
class RankChecker : public Component {
public:
    static constexpr const char* POPUP_NAME = "PopupShowHasRank";
    static constexpr const char* POPUP_PATH = "Prefabs/Popup/result";
    static constexpr int TOP_COUNT = 30;
    // The fetch itself has no limit; the screen waits this long and goes on without it.
    static constexpr double FETCH_LIMIT_SECONDS = 5.0;

    std::shared_ptr<ILeaderboardService> leadService;

    // Returns at once; the callback runs at most once, on the main thread.
    void CheckRank(std::function<void()> callback = {});
    void Init();
    // Ends a running check with neither popup nor callback: its screen is being left.
    void Drop() { ++_run; }

    // "daily_rank_score_2024-03-05" for the server day of `serverTime`.
    static std::string Key(const DateTime& serverTime);
    // To the nearest whole number, halves to the even one; a figure that is no finite
    // number counts as 0.
    static int RoundedPoints(float points);

private:
    static Task<void> Check(Handle<RankChecker> self, std::uint64_t run, std::function<void()> callback);
    // Whether the screen that holds this checker is the one shown.
    bool OnShownScreen() const;

    std::uint64_t _run = 0;
};
