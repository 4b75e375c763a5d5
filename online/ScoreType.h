#pragma once

// What the leaderboard ranks by.
enum class ScoreType {
    Points = 0,
    Session = 1,
};
