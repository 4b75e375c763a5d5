#pragma once

#include "engine/CountScore.h"

// One channel's score, all in single precision.
struct ExamScore {
    float Score = 0; // points earned
    float ScoreTotal = 0; // what the decided matches were worth
    float Correct = 0;
    float Incorrect = 0;
    float Miss = 0;
    float Total = 0; // hits plus unanswered matches

    ExamScore() = default;
    ExamScore(const CountScore& count, int nLevel, float duration);

    // NaN when nothing was worth points.
    float Percentage() const { return Score / ScoreTotal * 100.0f; }
};
