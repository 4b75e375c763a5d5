#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frame/IUtilityService.h"
#include "frame/RepositoryImpl.h"
#include "online/ILeaderboardService.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentQuery.h"

class LeaderboardService : public RepositoryImpl, public ILeaderboardService {
public:
    static constexpr const char* COLLECTION = "Leaderboard";

    LeaderboardService();

    // While the player has no document id, one add runs at a time: a second upload
    // waits for it and then writes under the id it stored, so the player keeps one id.
    Task<void> SetScore(PeriodType periodType, DateTime dateTime, std::string from) override;
    Task<std::vector<Score>> GetScore(
        PeriodType periodType, ScoreType scoreType, int count, DateTime dateTime) override;
    Task<void> ReadAhead(PeriodType periodType, ScoreType scoreType, int count, DateTime dateTime) override;

    static Score CreateScore(PeriodType periodType, const DateTime& dateTime, const std::string& sourceInsert);
    // "2024-03-05", "2024-03-04_2024-03-10", "AllTime", or "" for another period type.
    static std::string CreatePeriod(PeriodType periodType, const DateTime& dateTime);
    void Init();

private:
    // The ordered read of a period's ranking; none for a score type the board has no field for.
    std::optional<DocumentQuery> TopQuery(
        PeriodType periodType, ScoreType scoreType, int count, const DateTime& dateTime);

    std::shared_ptr<DocumentDatabase> _db;
    std::shared_ptr<IUtilityService> _utilService;
};
