#pragma once

#include <functional>

#include "data/PeriodType.h"
#include "data/ScoreType.h"

// The leaderboard popup's view, as the popup manager opens it.
class ILeaderboardPopup {
public:
    virtual ~ILeaderboardPopup() = default;
    // Runs when the popup's back button is pressed.
    virtual void SetBackCallback(std::function<void()> end) = 0;
    virtual void Show(ScoreType scoreType, PeriodType periodType, bool shouldSnap) = 0;
};
