#pragma once

#include <string>

#include "engine/CountScore.h"
#include "engine/EnumQuestResult.h"
#include "engine/EnumQuestType.h"
#include "engine/ExamScoreTotal.h"

// The outcome of one session: tallies while it runs, then the scores and decisions.
class ExamResult {
public:
    static constexpr int PercentagePassedByTotalScore = 70;
    static constexpr int PercentageFailedByTotalScore = 30;
    static constexpr int PercentagePassedByType = 65;

    void Answer(EnumQuestType questType, EnumQuestResult questResult);
    // One match trial shown on the channel.
    void GiveQuest(EnumQuestType enumQuestType);
    // Scores the tallies with the level and duration stored now.
    void GenerateScore();

    // Valid after GenerateScore.
    ExamScoreTotal Score() const { return _examScore; }
    // Percentages compare as "at least", and NaN fails.
    bool IsPassed() const;
    // Read the stored level and bounds at every call.
    bool ShouldLevelUp() const;
    bool ShouldLevelDown() const;
    // The result screen's title, in the current language, by the total percentage.
    std::string GetResultTitle() const;

    CountScore& SoundCount() { return _soundCount; }
    CountScore& PositionCount() { return _positionCount; }
    const CountScore& SoundCount() const { return _soundCount; }
    const CountScore& PositionCount() const { return _positionCount; }

private:
    CountScore* Count(EnumQuestType questType);

    ExamScoreTotal _examScore;
    CountScore _soundCount;
    CountScore _positionCount;
};
