#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/PeriodType.h"
#include "data/ScoreType.h"
#include "online/Score.h"
#include "platform/core/Task.h"

// One owner's cache of fetched rankings, with the player's own entry refreshed from the
// local store on every request, and the upload of the pending bests.
class LeaderboardData {
public:
    using ScoreList = std::shared_ptr<std::vector<Score>>;

    LeaderboardData();

    // The cached list itself when there is one; a fresh empty list when the ranking is empty.
    // A fetch that ends after this cache is gone still answers its caller but stores nothing.
    Task<ScoreList> GetLeaderboardData(PeriodType periodType, ScoreType scoreType, int itemLimit);
    // Completes with true whether or not anything was due. A call while one runs joins it,
    // so a player without a document id never gets two.
    static Task<bool> SetLeaderboardData();
    // Readies the store for that ranking's fetch while nothing waits for it. It keeps
    // nothing it read, so a fetch still reads the board afresh; it never fails, and it
    // starts nothing while an earlier one is still under way.
    static Task<void> ReadAhead(PeriodType periodType, ScoreType scoreType, int itemLimit);
    static bool IsReadingAhead();
    void Clear();

    static std::string CacheKey(PeriodType periodType, ScoreType scoreType, int itemLimit);
    const std::map<std::string, ScoreList>& Data() const { return *_data; }

private:
    using Map = std::map<std::string, ScoreList>;

    static Task<ScoreList> Fetch(std::weak_ptr<Map> cache, PeriodType periodType, ScoreType scoreType, int itemLimit);
    static Task<bool> Upload();
    static void PatchOwnEntry(std::vector<Score>& list, PeriodType periodType);

    std::shared_ptr<Map> _data;
};
