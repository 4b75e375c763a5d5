#pragma once

#include <string>

#include "platform/cloud/DocumentValue.h"

// One day's ranking as the game writes it, for the cloud benchmarks to fill and read.
inline const char* const BENCH_PERIOD = "Leaderboard/Daily/2024-03-05";

// The i-th player's score document, spread so that rankings have no ties to speak of.
inline DataMap ScoreDocument(int i)
{
    return DataMap{
        {"Nickname", "Player " + std::to_string(i)},
        {"NLevel", 2 + i % 7},
        {"Duration", 30.0},
        {"Interval", 2.0},
        {"SoundPercentage", (i * 37 % 100) * 1.0},
        {"PositionPercentage", (i * 53 % 100) * 1.0},
        {"Points", (i * 7919 % 100000) / 10.0},
        {"PointsPercentage", (i % 100) * 1.0},
        {"Session", (i % 40) * 1.0},
        {"Metadata",
            DataMap{{"Source_Insert", "LeaderboardData.SetLeaderboardData"}, {"Score_ID", std::to_string(i)},
                {"Period_Type", "Daily"}, {"Created_At_Date_dateTime", "638451648000000000"},
                {"Created_At_Date_score", "638451648000000000"}, {"Version", "v0.1.0"}}},
    };
}
