#pragma once

#include <string>
#include <vector>

#include "data/DateTime.h"
#include "data/PeriodType.h"
#include "data/ScoreType.h"
#include "frame/IRepository.h"
#include "online/Score.h"
#include "platform/core/Task.h"

// The only writer and reader of the leaderboard documents.
class ILeaderboardService : public virtual IRepository {
public:
    // Uploads the player's document for the period that contains dateTime; `from` tags it.
    virtual Task<void> SetScore(PeriodType periodType, DateTime dateTime, std::string from) = 0;
    // At most `count` documents of that period, highest first.
    virtual Task<std::vector<Score>> GetScore(
        PeriodType periodType, ScoreType scoreType, int count, DateTime dateTime) = 0;
    // Readies the store for that GetScore while nothing waits for it, and reads nothing
    // for the caller; a service without a store of its own has nothing to ready.
    virtual Task<void> ReadAhead(PeriodType, ScoreType, int, DateTime) { co_return; }
};
