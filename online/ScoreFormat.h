#pragma once

#include <string>

// The leaderboard's figures as text.
class ScoreFormat {
public:
    // A whole number, halves away from zero: 812.5 shows 813 (printf's %.0f would give
    // 812, rounding halves to even). Not a number shows "-".
    static std::string WholeNumber(double value);
    // The shortest text that reads back as the same number: 12, or 12.5.
    static std::string Shortest(float value);
};
