#pragma once

#include <optional>

#include "data/DateTime.h"
#include "data/PeriodType.h"
#include "data/SQLiteTable.h"

// A row of "ScoreTable": one passed session.
class TableScore {
public:
    int Id = 0;
    float Score = 0;
    float Percentage = 0;
    float Sound = 0;
    float SoundCorrect = 0;
    float SoundMiss = 0;
    float SoundTotal = 0;
    float SoundPercentage = 0;
    float Position = 0;
    float PositionCorrect = 0;
    float PositionMiss = 0;
    float PositionTotal = 0;
    float PositionPercentage = 0;
    int NLevel = 0;
    float Duration = 0;
    float Interval = 0;
    DateTime CreatedAtDate;
    DateTime CreatedAtDateTime;

    static const SQLiteTable<TableScore>& Layout();

    // The best row of the period of dateTime, or nullopt when it has none.
    static std::optional<TableScore> Read(PeriodType periodType, const DateTime& dateTime);
    static std::optional<TableScore> ReadHighestDailyScore(const DateTime& dateTime);
    static std::optional<TableScore> ReadHighestWeeklyScore(const DateTime& dateTime);
    static std::optional<TableScore> ReadHighestAllScore();
};
